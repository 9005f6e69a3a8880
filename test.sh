#!/usr/bin/env bash
# Installs what is missing, builds TULVE and runs every test: first a normal
# build, then one under AddressSanitizer and UndefinedBehaviorSanitizer.
#   ./test.sh            everything
#   ./test.sh --quick    the normal build only
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Checking the formatting"
scripts/check-format.sh
echo "== Checking the layers"
scripts/check-layers.sh

run_suite() {
  local dir=$1
  shift
  echo "== Building in $dir"
  # The tree builds without a warning; a new one fails the build here.
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" \
    >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== Testing in $dir"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 600
}

run_suite build/test
if [[ "${1:-}" != "--quick" ]]; then
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build/sanitize -DTULVE_SANITIZE=ON -DTULVE_BUILD_BENCHMARKS=OFF
fi
