#!/usr/bin/env bash
# Builds Veldrin's Debian package: installs what is missing, builds BUILD_DIR (build by
# default) for the tests, then builds the package with dpkg-buildpackage from a copy of the
# sources in BUILD_DIR/package, as the distribution would, and prints the path of
# BUILD_DIR/package/veldrin_VERSION_ARCH.deb. dpkg-buildpackage writes beside the sources
# (debian/'s build files) and in the folder above them (the package), so neither is the
# clone's own. Install it with: sudo apt-get install ./build/package/veldrin_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build="$(realpath -m "${1:-$VELDRIN_ROOT/build}")"
veldrin_build "$build"

out="$build/package"
version="$(dpkg-parsechangelog -l "$VELDRIN_ROOT/debian/changelog" -S Version)"
sources="$out/veldrin-$version"
rm -rf "$out"
mkdir -p "$sources"
# The files of the clone as they stand, edits included, without its build folders.
if git -C "$VELDRIN_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$VELDRIN_ROOT" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$VELDRIN_ROOT/$file" ] && printf '%s\0' "$file" # not a deleted one
    done | tar -C "$VELDRIN_ROOT" --null --files-from=- -cf - | tar -C "$sources" -xf -
else
  tar -C "$VELDRIN_ROOT" --exclude='./build*' --exclude="./${build#"$VELDRIN_ROOT"/}" -cf - . |
    tar -C "$sources" -xf -
fi
(cd "$sources" && dpkg-buildpackage --build=binary --no-sign -Jauto) >"$out/build.log" 2>&1 ||
  { tail -n 60 "$out/build.log" >&2; exit 1; }
ls "$out"/veldrin_*.deb
