#!/bin/sh
# `DESTDIR=... cmake --install` gives the programs, the guide, the clip, the
# desktop entry, the icons, the manual pages, the copyright and the changelog;
# the entry is valid.
#   installed-tree-test.sh BUILD_DIR
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
for program in tulve tulve-cli tulve-start; do
    [ -x "$root/bin/$program" ] || fail "no program $program"
done
for file in share/tulve/TulveHelp.pdf share/tulve/Tav.avi share/tulve/examples/worked-2x2x2.prj \
    share/applications/tulve.desktop \
    share/icons/hicolor/scalable/apps/tulve.svg share/doc/tulve/copyright; do
    [ -s "$root/$file" ] || fail "no $file"
done
for file in share/man/man1/tulve.1.gz share/man/man1/tulve-cli.1.gz \
    share/man/man1/tulve-start.1.gz share/doc/tulve/changelog.gz; do
    gzip -t "$root/$file" 2>/dev/null || fail "no $file, or not gzip"
done
zcat "$root/share/doc/tulve/changelog.gz" | head -n 1 | grep -q '^tulve (.*) unstable; urgency=' ||
    fail "the changelog does not open with an entry"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/tulve.png"
    [ -s "$icon" ] || fail "no icon of $size pixels"
    # The PNG header holds width and height at bytes 16 to 23.
    dimensions=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
    side="0 0 $((size / 256)) $((size % 256))"
    [ "$dimensions" = "$side $side" ] || fail "icon of $size pixels has the header $dimensions"
done
head -c 5 "$root/share/tulve/TulveHelp.pdf" | grep -q '%PDF-' || fail "the guide is no PDF"
grep -q '^Exec=tulve-start$' "$root/share/applications/tulve.desktop" || fail "entry runs no start script"
if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$root/share/applications/tulve.desktop" 2>&1) || fail "$out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "desktop-file-validate not installed: the entry's syntax is not checked"
fi
echo "installed tree: complete"
