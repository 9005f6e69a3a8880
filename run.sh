#!/usr/bin/env bash
# Installs what is missing, builds TULVE in Release and starts it in the
# working folder workspace/, where it keeps its Results and Projects folders.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTULVE_BUILD_TESTS=OFF \
  -DTULVE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

mkdir -p workspace
[[ -f resources/Tav.avi ]] && cp -u resources/Tav.avi workspace/Tav.avi
# The user guide that Help opens, built with the program.
[[ -f "$build/TulveHelp.pdf" ]] && cp -u "$build/TulveHelp.pdf" workspace/TulveHelp.pdf

cli="$build/src/cli/tulve-cli"
app="$build/src/app/tulve"
if [[ ! -x "$app" ]]; then
  "$cli" examples/soil-copper-40x2x2.prj
  exit 0
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "TULVE needs a graphical desktop (neither DISPLAY nor WAYLAND_DISPLAY is set);" \
    "to analyse a project without it, run: $cli examples/soil-copper-40x2x2.prj"
  exit 0
fi
cd workspace
exec "../$app" "$@"
