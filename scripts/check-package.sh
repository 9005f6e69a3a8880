#!/usr/bin/env bash
# Builds the Debian package from a built tree and has lintian check it; exits
# non-zero when lintian reports an error.
#   scripts/check-package.sh [BUILD_DIR]     (default build/package)
# Installs lintian first (scripts/install-deps.sh --with-package-tools).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
scripts/install-deps.sh --with-package-tools
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/tulve_*.deb | head -n 1)
echo "== lintian $deb"
lintian --fail-on error --info "$deb"
