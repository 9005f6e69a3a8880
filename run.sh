#!/usr/bin/env bash
# Installs what is missing, builds TULVE in Release and starts it in the
# working folder workspace/, where it keeps its Results and Projects folders.
set -euo pipefail
cd "$(dirname "$0")"
echo "run.sh: checking the build dependencies (installs what is missing)..."
scripts/install-deps.sh

build=build/release
echo "run.sh: configuring the Release build in $build..."
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTULVE_BUILD_TESTS=OFF \
  -DTULVE_BUILD_BENCHMARKS=OFF >/dev/null
echo "run.sh: building TULVE (the first build takes a minute or two; later ones are quick)..."
# One line per finished part instead of every compiler call; the whole
# output goes to the log, and its end is shown if the build fails.
set +e
cmake --build "$build" -j"$(nproc)" 2>&1 | tee "$build/build.log" |
  grep --line-buffered -E '^\[ *[0-9]+%\] Built target' | grep --line-buffered -v '_autogen$' |
  sed -u 's/^/run.sh:   /'
status=${PIPESTATUS[0]}
set -e
if [[ $status -ne 0 ]]; then
  tail -n 40 "$build/build.log" >&2
  echo "run.sh: the build failed; the whole log is in $build/build.log" >&2
  exit 1
fi
echo "run.sh: built."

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
echo "run.sh: starting TULVE in workspace/..."
cd workspace
exec "../$app" "$@"
