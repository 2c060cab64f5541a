#!/usr/bin/python3
"""Assembles the browser build's site from the built module, the staged assets and web/page/.

    site.py --module DIR --stage DIR --packages FILE --page DIR --icons DIR --out DIR [--no-compress]

- The assets go into packages (web/packages.txt says which file goes where): the base package,
  which the page loads before the first frame, and one per skin, loaded when its scene is first
  asked for and in idle time after the first frame. A package is the files one after another;
  the index (which file lies where in which package) is written into index.html.
- Every file that can change between builds is named by a hash of its content (the module and
  its loader by one hash of both, so a loader always finds its own module), so a name is never
  served with two contents and a host may let browsers keep such files for good. index.html,
  sw.js, the manifest and the icons keep their names: the host sends them no-cache.
- page.js gets its own texts in every language of the catalogues (the staged locale/*.mo, the
  texts the template po/ectometer.pot finds in page.js).
- sw.js gets the build's id and the list of files to keep offline.
- Every file that compresses gets a .gz and a .br beside it, for a host that serves those.
Called by scripts/web.sh; the browser tests call it again on a changed copy (a second build).
"""
import argparse
import ast
import concurrent.futures
import gettext
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# What a host compresses: text, the module and the packages (fonts compress; pictures and
# sounds inside do not, and such a package is left alone by the size test below).
COMPRESSIBLE = {'.html', '.js', '.css', '.json', '.wasm', '.webmanifest', '.data', '.svg', '.txt'}
# A compressed copy that saves less than this share is not worth a second file.
MIN_SAVING = 0.05
HASH_CHARS = 10


def content_hash(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p)
    return h.hexdigest()[:HASH_CHARS]


def read_table(path):
    """web/packages.txt: [(name, scene, start, [prefixes])] in file order."""
    rows = []
    for n, line in enumerate(Path(path).read_text().splitlines(), 1):
        line = line.split('#', 1)[0].split()
        if not line:
            continue
        if len(line) < 4 or line[2] not in ('start', '-'):
            sys.exit(f'{path}:{n}: a row is: PACKAGE SCENE start|- PATH_PREFIX...')
        rows.append((line[0], line[1], line[2] == 'start', line[3:]))
    if sum(1 for r in rows if r[2]) > 1:
        sys.exit(f'{path}: at most one package is marked start')
    return rows


def package_of(rel, rows):
    # The selector shows every skin's preview, so the previews come with the base.
    if rel.endswith('/preview.png'):
        return 'base'
    for name, _, _, prefixes in rows:
        if any(rel.startswith(p) for p in prefixes):
            return name
    return 'base'


def write_packages(stage, rows, out):
    files = sorted(str(p.relative_to(stage)) for top in ('art', 'fonts', 'sounds', 'locale') for p in (stage / top).rglob('*')
                   if p.is_file() and not p.name.startswith('.'))
    grouped = {'base': []}
    for name, _, _, _ in rows:
        grouped[name] = []
    for rel in files:
        grouped[package_of(rel, rows)].append(rel)
    scene_of = {name: scene for name, scene, _, _ in rows}
    start = [name for name, _, s, _ in rows if s]
    index = []
    for name, rels in grouped.items():
        body = bytearray()
        table = []
        for rel in rels:
            data = (stage / rel).read_bytes()
            table.append([rel, len(body), len(data)])
            body += data
        file = f'assets-{name}.{content_hash(bytes(body), json.dumps(table).encode())}.data'
        (out / file).write_bytes(body)
        entry = {'name': name, 'file': file, 'bytes': len(body), 'files': table}
        if name in scene_of:
            entry['scene'] = scene_of[name]
        if name == 'base' or name in start:
            entry['start'] = True
        index.append(entry)
    return index


def page_msgids(pot):
    """The texts of the template that page.js uses, as written in English."""
    ids, where, current, in_id = [], False, None, False
    for line in pot.read_text(encoding='utf-8').splitlines() + ['']:
        if line.startswith('#:'):
            where = where or 'web/page/page.js' in line.split()
        elif line.startswith('msgid '):
            current, in_id = ast.literal_eval(line[6:]), True
        elif line.startswith('"') and in_id:
            current += ast.literal_eval(line)
        else:
            if in_id and where and current:
                ids.append(current)
            if not line.startswith('#'):
                where = False
            in_id = False
    return ids


def page_texts(stage, pot):
    """{language: {English: translated}} for the page's own texts."""
    ids = page_msgids(pot)
    texts = {}
    for mo in sorted((stage / 'locale').glob('*.mo')):
        with mo.open('rb') as f:
            catalogue = gettext.GNUTranslations(f)
        own = {i: catalogue.gettext(i) for i in ids if catalogue.gettext(i) != i}
        if own:
            texts[mo.stem] = own
    return texts


def rename_hashed(src, out, stem, ext, digest):
    name = f'{stem}.{digest}{ext}'
    shutil.copyfile(src, out / name)
    return name


def compress(path):
    body = path.read_bytes()
    if not body:
        return
    limit = len(body) * (1 - MIN_SAVING)
    gz = gzip.compress(body, compresslevel=9, mtime=0)
    if len(gz) < limit:
        path.with_name(path.name + '.gz').write_bytes(gz)
    br = path.with_name(path.name + '.br')
    subprocess.run(['brotli', '-q', '11', '-f', '-o', str(br), str(path)], check=True)
    if br.stat().st_size >= limit:
        br.unlink()


def main():
    ap = argparse.ArgumentParser()
    for a in ('module', 'stage', 'packages', 'page', 'icons', 'out'):
        ap.add_argument('--' + a, required=True, type=Path)
    ap.add_argument('--no-compress', action='store_true', help='no .gz and .br (the tests\' quick second build)')
    args = ap.parse_args()
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    (out / 'bare').mkdir(parents=True)

    index = write_packages(args.stage, read_table(args.packages), out)

    names = {}
    js, wasm = args.module / 'ectometer.js', args.module / 'ectometer.wasm'
    module_hash = content_hash(js.read_bytes(), wasm.read_bytes())
    names['ectometer.js'] = rename_hashed(js, out, 'ectometer', '.js', module_hash)
    names['ectometer.wasm'] = rename_hashed(wasm, out, 'ectometer', '.wasm', module_hash)
    page_js = (args.page / 'page.js').read_text(encoding='utf-8')
    if '/*@PAGE_TEXTS@*/{}' not in page_js:
        sys.exit('web/page/page.js: /*@PAGE_TEXTS@*/{} is missing')
    texts = json.dumps(page_texts(args.stage, Path(__file__).resolve().parent.parent / 'po' / 'ectometer.pot'),
                       ensure_ascii=False, separators=(',', ':'), sort_keys=True)
    translated_js = out / 'page.translated.js'
    translated_js.write_text(page_js.replace('/*@PAGE_TEXTS@*/{}', texts), encoding='utf-8')
    for f, src in (('page.js', translated_js), ('page.css', args.page / 'page.css')):
        stem, ext = os.path.splitext(f)
        names[f] = rename_hashed(src, out, stem, ext, content_hash(src.read_bytes()))
    translated_js.unlink()

    # index.html: the hashed names in place of the plain ones, and the package index.
    html = (args.page / 'index.html').read_text()
    for plain, hashed in names.items():
        html = html.replace(f'"{plain}"', f'"{hashed}"')
    assets = json.dumps({'packages': index}, separators=(',', ':'))
    html = html.replace('</head>', f'  <script type="application/json" id="ecto-assets">{assets}</script>\n</head>', 1)
    (out / 'index.html').write_text(html)

    shutil.copyfile(args.page / 'manifest.webmanifest', out / 'manifest.webmanifest')
    shutil.copytree(args.icons, out / 'icons')
    shutil.copyfile(args.page / 'bare.html', out / 'bare/index.html')
    for f in ('bare.js', 'bare.wasm'):
        shutil.copyfile(args.module / 'bare' / f, out / 'bare' / f)
    for f in ('page.js', 'page.css'):
        shutil.copyfile(args.page / f, out / 'bare' / f)

    # The service worker keeps every file of the app (not the bare page) for offline starts; its
    # cache is named after all of them, so a new build is a new cache, filled whole.
    offline = sorted(str(p.relative_to(out)) for p in out.rglob('*') if p.is_file() and p.parts[len(out.parts)] != 'bare')
    build_id = content_hash(*((out / f).read_bytes() for f in offline))
    sw = (args.page / 'sw.js').read_text()
    if '@BUILD_ID@' not in sw or '/* @FILES@ */' not in sw:
        sys.exit('web/page/sw.js: @BUILD_ID@ or /* @FILES@ */ is missing')
    sw = sw.replace('@BUILD_ID@', build_id).replace('/* @FILES@ */', ', '.join(json.dumps(f) for f in ['./'] + offline))
    (out / 'sw.js').write_text(sw)

    todo = [] if args.no_compress else [p for p in out.rglob('*') if p.is_file() and p.suffix in COMPRESSIBLE]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(compress, todo))
    print(build_id)


if __name__ == '__main__':
    main()
