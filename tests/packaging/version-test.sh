#!/bin/sh
# `tulve --version`, `tulve --help` and `tulve-cli --version` give the program's
# name and the project's version on standard output and exit 0, with no display
# to open a window on.
#   version-test.sh VERSION TULVE TULVE_CLI
set -eu
version=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
check() {
    expected=$1
    shift
    out=$("$@" </dev/null 2>/dev/null) || fail "$* exits $?"
    first=$(printf '%s\n' "$out" | head -n 1)
    [ "$first" = "$expected" ] || fail "$* gives \"$first\", not \"$expected\""
}
check "tulve $version" "$2" --version
check "tulve $version" "$2" --help
check "tulve-cli $version" "$3" --version
[ "$("$3" --version)" = "tulve-cli $version" ] || fail "tulve-cli --version says more than one line"
echo "version: $version everywhere"
