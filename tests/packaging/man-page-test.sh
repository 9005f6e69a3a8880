#!/bin/sh
# The manual page of tulve-cli names every option that `tulve-cli --help` does.
#   man-page-test.sh TULVE_CLI MAN_PAGE
set -eu
options=$("$1" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
missing=""
for option in $options; do
    # roff writes a minus as \-
    pattern=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    grep -q -- "$pattern" "$2" || missing="$missing $option"
done
[ -z "$missing" ] || { echo "FAIL: the manual page lacks:$missing" >&2; exit 1; }
echo "manual page: names $(echo $options | wc -w) options"
