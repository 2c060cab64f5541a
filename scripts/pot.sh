#!/usr/bin/env bash
# Makes po/ectometer.pot, the template of every text a user reads, with xgettext from the
# sources: the C++ marks Tr, TrN and TrNoop (platform/core/Translations.h), the page's tr()
# (web/page/page.js), the desktop entry and the AppStream listing (packaging/). Then brings
# every po/<language>.po of po/LINGUAS up to it (msgmerge), so a new or changed text shows there
# untranslated.
#
# usage: bash scripts/pot.sh          rewrite the template and merge it into the catalogues
#        bash scripts/pot.sh --check  only say whether the committed template is current (exit 1
#                                     when a marked text was added, changed or removed)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file --package-name=ectometer
        --msgid-bugs-address="the Ectometer developers" --no-wrap)
mapfile -t cxx < <(find app scenes shop ui services detectors platform web -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext "${common[@]}" -o "$work/cxx.pot" --language=C++ --keyword= --keyword=Tr:2 --keyword=TrN:2,3 \
    --keyword=TrNoop:1 "${cxx[@]}"
xgettext "${common[@]}" -o "$work/page.pot" --language=JavaScript --keyword= --keyword=tr:1 web/page/page.js
xgettext "${common[@]}" -o "$work/desktop.pot" --language=Desktop packaging/desktop.in
cp packaging/metainfo.xml.in "$work/ectometer.metainfo.xml"
(cd "$work" && xgettext "${common[@]}" -o metainfo.pot ectometer.metainfo.xml)
sed -i 's|^#: ectometer.metainfo.xml|#: packaging/metainfo.xml.in|' "$work/metainfo.pot"
msgcat --no-wrap --use-first -o "$work/all.pot" "$work"/{cxx,page,desktop,metainfo}.pot
# A stable header: no creation date, so that an unchanged template compares equal.
sed -i -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$work/all.pot"

if [ $check -eq 1 ]; then
    if ! diff -u po/ectometer.pot "$work/all.pot" >"$work/diff"; then
        cat "$work/diff"
        echo "po/ectometer.pot is out of date: run bash scripts/pot.sh and translate what it adds" >&2
        exit 1
    fi
    exit 0
fi
cp "$work/all.pot" po/ectometer.pot
while read -r lang; do
    [ -n "$lang" ] || continue
    if [ -f "po/$lang.po" ]; then
        msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "po/$lang.po" po/ectometer.pot
    fi
done <po/LINGUAS
echo "po/ectometer.pot: $(grep -c '^msgid ' po/ectometer.pot) texts (the first is the header)"
