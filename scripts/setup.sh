#!/usr/bin/env bash
# Installs the Debian packages Veldrin needs that are missing (quiet when everything is there
# already) and defines veldrin_build, which configures and builds a build folder. Sourced by
# the scripts here that build or run the program.
set -euo pipefail

VELDRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELDRIN_PACKAGES=(
  cmake ninja-build g++ build-essential
  libgtest-dev libbenchmark-dev
  clang-format
  clang libclang-rt-dev
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n fonts-ipafont-gothic
  libpng-dev libxcb1-dev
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

# veldrin_build DIR [cmake options...]: configures DIR with the options (a folder built
# before takes them too) and builds it. A build without the sanitizers gets the compiler and
# linker flags the Debian package is built with (debian/rules asks dpkg-buildflags for
# them), so that the tests and the benchmarks run what users run; a sanitizer build gets
# none of them.
veldrin_build() {
  local dir="$1"
  shift
  local sanitize=OFF cxxflags="" ldflags=""
  if [[ " $* " == *" -DVELDRIN_SANITIZE=ON "* ]]; then
    sanitize=ON
  elif [[ " $* " != *" -DVELDRIN_SANITIZE="* ]] && [ -f "$dir/CMakeCache.txt" ] &&
    grep -qx 'VELDRIN_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt"; then
    sanitize=ON
  fi
  if [ "$sanitize" = OFF ]; then
    local flags
    flags=$(make -s -C "$VELDRIN_ROOT" -f debian/rules print-buildflags)
    cxxflags=$(eval "$flags" && echo "$CXXFLAGS $CPPFLAGS") # CMake reads no CPPFLAGS
    ldflags=$(eval "$flags" && echo "$LDFLAGS")
  fi
  cmake -S "$VELDRIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELDRIN_WERROR=ON "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags" "$@" >/dev/null
  cmake --build "$dir" -- --quiet
}

veldrin_install_missing "${VELDRIN_PACKAGES[@]}"
