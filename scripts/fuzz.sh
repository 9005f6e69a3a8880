#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from its seeds in tests/fuzz/corpus:
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET is project_file, import_file, file_value, start_up_clip or
# uncertainty_statement; SECONDS defaults to 60.
# New inputs collect in build/fuzz/corpus/TARGET, findings in build/fuzz/.
# JOBS limits the build's parallel jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh project_file|import_file|file_value|start_up_clip|uncertainty_statement [SECONDS] [options...]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
scripts/install-deps.sh --with-fuzz-tools

cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTULVE_FUZZ=ON -DTULVE_BUILD_GUI=OFF -DTULVE_BUILD_TESTS=OFF -DTULVE_BUILD_BENCHMARKS=OFF \
  >/dev/null
cmake --build build/fuzz -j"${JOBS:-$(nproc)}" --target "fuzz_$target"
mkdir -p "build/fuzz/corpus/$target"
exec "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
  -artifact_prefix=build/fuzz/ "$@" "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target"
