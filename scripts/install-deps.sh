#!/usr/bin/env bash
# Installs, with apt-get, whatever of TULVE's build and test dependencies this
# Debian machine lacks. Safe to run again: it does nothing when all is there.
set -euo pipefail

packages=(
  build-essential cmake
  qt6-base-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-math-dev
  clang-format
  desktop-file-utils
  fonts-liberation fonts-dejavu-core
  poppler-utils
)
for option in "$@"; do
  case "$option" in
    --with-display-tools) packages+=(xvfb xauth imagemagick) ;;
    # clang with its libFuzzer and sanitizer runtimes, for scripts/fuzz.sh only.
    --with-fuzz-tools) packages+=(clang libclang-rt-dev) ;;
    # lintian checks the Debian package that `cpack -G DEB` builds.
    --with-package-tools) packages+=(lintian) ;;
    # The MinGW-w64 cross compiler, Wine to run what it builds, and GoogleTest's
    # sources to build the tests for Windows (./test.sh).
    --with-windows-tools) packages+=(g++-mingw-w64-x86-64-posix wine64 googletest zip) ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "Please install these packages as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
