#!/bin/sh
# The desktop start script: makes ~/TULVE, copies the guide and the clip when
# missing or older than the installed ones, and starts tulve there.
#   start-script-test.sh PATH/TO/tulve-start
set -eu
script=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An installed tree with a stand-in tulve that records where it runs.
mkdir -p "$root/prefix/bin" "$root/prefix/share/tulve" "$root/home"
cp "$script" "$root/prefix/bin/tulve-start"
cat > "$root/prefix/bin/tulve" <<'STUB'
#!/bin/sh
{ pwd; echo "$#"; } > "$TULVE_TEST_RECORD"
STUB
chmod +x "$root/prefix/bin/tulve" "$root/prefix/bin/tulve-start"
echo "guide 1" > "$root/prefix/share/tulve/TulveHelp.pdf"
echo "clip 1" > "$root/prefix/share/tulve/Tav.avi"
export TULVE_TEST_RECORD="$root/record"
work="$root/home/TULVE"

# First start: the folder is made and both files are copied.
HOME="$root/home" "$root/prefix/bin/tulve-start"
[ "$(sed -n 1p "$root/record")" = "$work" ] || fail "tulve did not start in $work"
[ "$(sed -n 2p "$root/record")" = 0 ] || fail "tulve was given arguments"
[ "$(cat "$work/TulveHelp.pdf")" = "guide 1" ] || fail "guide not copied"
[ "$(cat "$work/Tav.avi")" = "clip 1" ] || fail "clip not copied"

# The user's copies, newer than the installed ones, stay; started through a
# link, as from another bin folder, the script still finds its tree.
echo "my guide" > "$work/TulveHelp.pdf"
touch -d "@$(($(date +%s) + 3600))" "$work/TulveHelp.pdf"
mkdir "$root/links"
ln -s "$root/prefix/bin/tulve-start" "$root/links/tulve-start"
HOME="$root/home" "$root/links/tulve-start"
[ "$(cat "$work/TulveHelp.pdf")" = "my guide" ] || fail "a newer copy was overwritten"

# An installed guide newer than the copy replaces it; a missing one is no error.
echo "guide 2" > "$root/prefix/share/tulve/TulveHelp.pdf"
touch -d "@$(($(date +%s) + 7200))" "$root/prefix/share/tulve/TulveHelp.pdf"
rm "$root/prefix/share/tulve/Tav.avi" "$work/Tav.avi"
rm "$root/record"
HOME="$root/home" "$root/prefix/bin/tulve-start"
[ "$(cat "$work/TulveHelp.pdf")" = "guide 2" ] || fail "an older copy was not replaced"
[ ! -e "$work/Tav.avi" ] || fail "a clip appeared from nowhere"
[ -f "$root/record" ] || fail "tulve did not start without a clip"
ls -a "$work" | grep -q '^\.TulveHelp' && fail "a temporary copy was left behind"

# No folder can be made: a message, and tulve is not started.
rm "$root/record"
if HOME=/dev/null "$root/prefix/bin/tulve-start" 2>"$root/err"; then
    fail "started without a folder"
fi
grep -q "cannot make the folder" "$root/err" || fail "no message without a folder"
[ ! -e "$root/record" ] || fail "tulve started without a folder"
echo "start script: all cases passed"
