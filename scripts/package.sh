#!/usr/bin/env bash
# Builds Veldrin's Debian package: installs what is missing, builds into BUILD_DIR (build by
# default), and makes BUILD_DIR/package/veldrin_VERSION_ARCH.deb, whose path it prints.
# Install it with: sudo apt-get install ./build/package/veldrin_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build="$(realpath -m "${1:-$VELDRIN_ROOT/build}")"
veldrin_build "$build"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" ||
  { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/package/veldrin_*.deb
