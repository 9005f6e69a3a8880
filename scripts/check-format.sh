#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted by .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')
[[ ${#files[@]} -eq 0 ]] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/tulve-format.$$; then
  grep -E '^[^ ].*(warning|error)' /tmp/tulve-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  rm -f /tmp/tulve-format.$$
  echo "Run: clang-format -i <files> (or cmake --build <build> --target format)" >&2
  exit 1
fi
rm -f /tmp/tulve-format.$$
