#!/bin/sh
# Fails when one of the given programs would load Qt Widgets or Qt
# PrintSupport: the core's and the session's tests, and tulve-cli, run
# without them.
#   loads-no-widgets.sh PROGRAM...
set -eu
failed=0
for program in "$@"; do
  if ldd "$program" | grep -E 'libQt6(Widgets|PrintSupport)' >/dev/null; then
    echo "$program loads Qt Widgets or Qt PrintSupport" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "$# programs load no Qt Widgets"
exit "$failed"
