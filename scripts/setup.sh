#!/usr/bin/env bash
# Installs the Debian packages Veldrin needs that are missing, then configures and builds.
# Quiet when everything is there already. Sourced by run.sh and test.sh.
set -euo pipefail

VELDRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELDRIN_PACKAGES=(
  cmake ninja-build g++ build-essential
  libgtest-dev libbenchmark-dev
  clang-format
  clang libclang-rt-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic
  libpng-dev
  xvfb xdotool xclip openbox x11-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  desktop-file-utils appstream dpkg-dev file debhelper lintian man-db groff-base
)

veldrin_install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing missing packages: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# veldrin_build DIR [cmake options...]: configures (once) and builds into DIR. A build
# without the sanitizers gets the compiler and linker flags the Debian package is built with
# (debian/rules asks dpkg-buildflags for them), so that the tests and the benchmarks run
# what users run.
veldrin_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    (
      if [[ " $* " != *" -DVELDRIN_SANITIZE=ON "* ]]; then
        eval "$(make -s -C "$VELDRIN_ROOT" -f debian/rules print-buildflags)"
        export CXXFLAGS="$CXXFLAGS $CPPFLAGS" # CMake reads no CPPFLAGS
      fi
      cmake -S "$VELDRIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELDRIN_WERROR=ON "$@" >/dev/null
    )
  fi
  cmake --build "$dir" -- --quiet
}

veldrin_install_missing "${VELDRIN_PACKAGES[@]}"
