#!/usr/bin/env bash
# Installs what is missing, builds TULVE and runs every test: first a normal
# build, then one under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the core and tulve-cli cross-built for Windows and tested under Wine.
#   ./test.sh               everything
#   ./test.sh --quick       the normal build only
#   ./test.sh --no-windows  everything but the Windows build
set -euo pipefail
cd "$(dirname "$0")"
windows=true
[[ " $* " == *" --quick "* || " $* " == *" --no-windows "* ]] && windows=false
if $windows; then
  scripts/install-deps.sh --with-windows-tools
else
  scripts/install-deps.sh
fi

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
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 600 "${ctest_extra[@]}"
}
ctest_extra=()

run_suite build/test
if [[ " $* " != *" --quick "* ]]; then
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build/sanitize -DTULVE_SANITIZE=ON -DTULVE_BUILD_BENCHMARKS=OFF
fi

if $windows; then
  # A private Wine configuration, made on the first run, so that nothing of
  # the user's own is touched; without .NET and the HTML engine, which Wine
  # would otherwise offer to download when it makes one.
  export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  # A test that Wine failed to start is run again once; a real failure fails twice.
  ctest_extra=(--repeat until-pass:2)
  run_suite build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTULVE_BUILD_GUI=OFF
  echo "== Comparing tulve-cli.exe with tulve-cli"
  STATEMENT=examples scripts/compare-windows-cli.sh build/test/src/cli/tulve-cli \
    build/windows/src/cli/tulve-cli.exe 200
fi
