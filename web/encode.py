#!/usr/bin/python3
"""Packs the app's pictures and sounds smaller for the browser build (the desktop keeps its PNG
and WAV). Called by scripts/web.sh with pairs of source and staged file:

    encode.py SRC_ROOT OUT_ROOT RELATIVE_PATH...

- A picture (.png) becomes WebP, under its own name (SDL_image reads the format from the data),
  as the smallest of its forms whose decoded pixels stay within the limit of web/pictures.json
  against the PNG: the lowest lossy quality of a ladder, its 8-bit palette form stored
  losslessly, or itself stored losslessly. Previews are halved first: the selector shows them
  at 0.45 of the screen.
- A sound (.wav) becomes Ogg Vorbis, under its own name (the decoders read the format from the
  data), at the lowest quality of a ladder whose spectrum, in third-octave bands, stays within
  the limit below; Vorbis because both the mixer's decoder and the browser's read it.
Each choice is written to OUT_ROOT/encoding.txt (appended, one line per file).
"""
import concurrent.futures
import io
import json
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
from PIL import Image

HERE = Path(__file__).resolve().parent
LIMITS = json.loads((HERE / 'pictures.json').read_text())
WEBP_LADDER = [60, 70, 80, 90, 95]
# sox's Vorbis quality scale; 6 was the level used before this search.
VORBIS_LADDER = [-1, 0, 1, 2, 3, 4, 6]
# The encoded clip's third-octave band levels against the WAV's, in dB, over the bands within
# 50 dB of the loudest: the worst band and the mean.
BAND_WORST_DB = 1.5
BAND_MEAN_DB = 0.5


def premultiplied(img):
    a = np.asarray(img.convert('RGBA'), dtype=np.float32)
    alpha = a[..., 3:4] / 255.0
    return np.concatenate([a[..., :3] * alpha, a[..., 3:4]], axis=-1)


def picture_difference(ref, candidate):
    """The mean channel difference (0-255, colours weighted by their opacity) and the share of
    pixels where some channel differs by more than the limit's `far`. tests/web computes the same."""
    d = np.abs(premultiplied(candidate) - ref)
    return float(d.mean()), float((d.max(axis=-1) > LIMITS['far']).mean())


def within(mean, far):
    return mean <= LIMITS['mean'] and far <= LIMITS['farShare']


def quantised(img):
    """The picture through pngquant's 8-bit palette (hard-edged art keeps few colours), or None."""
    buf = io.BytesIO()
    img.save(buf, 'PNG')
    r = subprocess.run(['pngquant', '--quality=65-100', '--speed', '1', '-'], input=buf.getvalue(), capture_output=True)
    return Image.open(io.BytesIO(r.stdout)).convert('RGBA') if r.returncode == 0 else None


def webp(img, **options):
    buf = io.BytesIO()
    img.save(buf, 'WEBP', method=4, **options)
    return buf.getvalue()


def encode_picture(src, out, rel):
    img = Image.open(src)
    img.load()
    img = img.convert('RGBA')
    if rel.endswith('/preview.png'):
        img = img.resize((img.width // 2, img.height // 2), Image.LANCZOS)
    ref = premultiplied(img)
    # The smallest of: the lowest lossy quality within the limit, the palette picture stored
    # losslessly (often smallest for hard-edged art), the picture itself stored losslessly.
    candidates = [(webp(img, lossless=True, quality=100), 'lossless', 0.0, 0.0)]
    palette = quantised(img)
    if palette is not None:
        mean, far = picture_difference(ref, palette)
        if within(mean, far):
            candidates.append((webp(palette, lossless=True, quality=100), 'palette lossless', mean, far))
    for q in WEBP_LADDER:
        body = webp(img, quality=q, alpha_quality=100)
        mean, far = picture_difference(ref, Image.open(io.BytesIO(body)))
        if within(mean, far):
            candidates.append((body, f'q{q}', mean, far))
            break
    body, how, mean, far = min(candidates, key=lambda c: len(c[0]))
    out.write_bytes(body)
    return f'{rel} webp {how} mean {mean:.2f} far {far:.4f}'


def pcm(path):
    raw = subprocess.run(['sox', str(path), '-t', 'raw', '-e', 'float', '-b', '32', '-c', '1', '-r', '44100', '-'],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype=np.float32)


def band_levels(x):
    n, hop = 2048, 512
    if len(x) < n:
        x = np.pad(x, (0, n - len(x)))
    frames = np.lib.stride_tricks.sliding_window_view(x, n)[::hop] * np.hanning(n)
    power = (np.abs(np.fft.rfft(frames, axis=1)) ** 2).sum(axis=0)
    freq = np.fft.rfftfreq(n, 1 / 44100)
    edges = [50 * 2 ** (k / 3) for k in range(29)]
    return 10 * np.log10(np.array([power[(freq >= a) & (freq < b)].sum() + 1e-20 for a, b in zip(edges, edges[1:])]))


def encode_sound(src, out, rel):
    ref = band_levels(pcm(src))
    loud = ref > ref.max() - 50
    part = out.with_name(out.name + '.ogg')
    for q in VORBIS_LADDER:
        subprocess.run(['sox', str(src), '-t', 'ogg', '-C', str(q), str(part)], check=True)
        err = np.abs(band_levels(pcm(part)) - ref)[loud]
        if q == VORBIS_LADDER[-1] or (err.max() <= BAND_WORST_DB and err.mean() <= BAND_MEAN_DB):
            os.replace(part, out)
            return f'{rel} vorbis q{q} worst band {err.max():.2f} dB mean {err.mean():.2f} dB'
    raise AssertionError('unreachable')


def encode(job):
    src_root, out_root, rel = job
    src, out = Path(src_root) / rel, Path(out_root) / rel
    out.parent.mkdir(parents=True, exist_ok=True)
    part = out.with_name(out.name + '.part')
    line = (encode_sound if rel.endswith('.wav') else encode_picture)(src, part, rel)
    os.replace(part, out)
    return line


def main():
    src_root, out_root, rels = sys.argv[1], sys.argv[2], sys.argv[3:]
    jobs = min(int(os.environ.get('ECTO_JOBS', os.cpu_count() or 2)), 8)
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        lines = list(pool.map(encode, [(src_root, out_root, r) for r in rels]))
    with open(Path(out_root) / 'encoding.txt', 'a') as f:
        f.write(''.join(line + '\n' for line in lines))


if __name__ == '__main__':
    main()
