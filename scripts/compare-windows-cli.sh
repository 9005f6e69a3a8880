#!/usr/bin/env bash
# Checks that tulve-cli.exe, run under Wine, prints byte for byte what the
# Linux tulve-cli prints: the report, JSON and CSV of the example projects and
# of random designs, with and without the uncertainty statement.
#   scripts/compare-windows-cli.sh LINUX_CLI WINDOWS_CLI [DESIGNS] [SEED]
# With STATEMENT=examples the uncertainty statement's JSON, which has every
# digit, is compared on the example projects only and its table on all (see
# README: a confidence limit may differ in the 17th digit on random designs). WINE (default: wine64 on PATH, else Debian's /usr/lib/wine/wine64) and
# WINEPREFIX are taken from the environment. Exits 1 at the first difference,
# naming the file and the options and showing the first differing lines.
set -euo pipefail

linux_cli=$1
windows_cli=$2
designs=${3:-300}
seed=${4:-1}
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
export WINEDEBUG=${WINEDEBUG:--all}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Random balanced designs: 2 to 25 sites, 2 to 4 samples, 2 to 4 analyses;
# values on scales from 1e-3 to 1e4, now and then a gross outlier, a line
# ending in CR LF, or a repeated value.
awk -v n="$designs" -v seed="$seed" -v dir="$work" 'BEGIN {
  srand(seed)
  for (d = 1; d <= n; ++d) {
    file = sprintf("%s/random-%03d.prj", dir, d)
    sites = 2 + int(rand() * 24); samples = 2 + int(rand() * 3); analyses = 2 + int(rand() * 3)
    scale = 10 ^ (int(rand() * 8) - 3)
    crlf = rand() < 0.2 ? "\r" : ""
    printf "%d%s\n%d%s\n%d%s\n", sites, crlf, samples, crlf, analyses, crlf > file
    for (s = 1; s <= sites; ++s) {
      line = sprintf("S%02d", s)
      base = scale * (50 + 20 * rand())
      for (v = 1; v <= samples * analyses; ++v) {
        x = base * (1 + 0.1 * (rand() - 0.5))
        if (rand() < 0.03) x *= 5
        if (rand() < 0.05) x = base
        line = line sprintf(" %.6g", x)
      }
      printf "%s %s\n", line, crlf > file
    }
    close(file)
  }
}'

run_both() {
  local file=$1
  shift
  local status=0
  "$linux_cli" "$@" "$file" >"$work/linux.out" 2>/dev/null || status=$?
  # Wine now and then fails to start a program on a loaded machine (seen
  # once in many thousands of runs: exit 1, no output); a real difference is
  # the same on every try, so a run is tried up to three times.
  local windows_status try
  for try in 1 2 3; do
    windows_status=0
    "$wine" "$windows_cli" "$@" "$file" >"$work/windows.out" 2>"$work/windows.err" ||
      windows_status=$?
    if [[ $status -eq $windows_status ]] && cmp -s "$work/linux.out" "$work/windows.out"; then
      [[ $try -gt 1 ]] && echo "tulve-cli.exe agreed on $file with: $* at try $try" >&2
      return 0
    fi
  done
  echo "tulve-cli.exe differs on $file with: $* (exit $status on Linux, $windows_status on Windows)" >&2
  head -5 "$work/windows.err" >&2
  diff "$work/linux.out" "$work/windows.out" | head -20 >&2 || true
  exit 1
}

count=0
for file in "$(dirname "$0")"/../examples/*.prj "$work"/random-*.prj; do
  for format in report json csv; do
    run_both "$file" --format "$format"
  done
  count=$((count + 1))
  # The statement with its bootstrap, on a thread count of its own each time:
  # the same seed gives the same figures on any.
  statement=(--uncertainty --log --bootstrap 200 --seed "$count" --threads $((count % 4 + 1)))
  run_both "$file" "${statement[@]}"
  [[ ${STATEMENT:-all} == examples && $file == "$work"/* ]] && continue
  run_both "$file" "${statement[@]}" --format json
done
echo "tulve-cli.exe printed what tulve-cli prints on $count projects"
