#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made in BUILD_DIR/package: its name,
# version and architecture, that it depends on the Qt libraries the program links to (found
# by dpkg-shlibdeps) and on what it needs without linking to it, that it holds the program,
# the probe, the desktop entry, the AppStream data, the icons and the two manual pages
# gzipped, nothing else, and that its programs are stripped.
# Usage: CheckPackage.sh BUILD_DIR
set -euo pipefail
build="$1"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
deb="$build/package/veldrin_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no package $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = veldrin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends="$(field Depends)"
# The package names alone, one a line, without their versions.
names="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')"
# The Qt libraries and libpng the program links to, by the names of the packages that hold
# them here: a release may rename them (Debian 13's libqt6core6t64), and the package must
# name what its own release ships.
qt_packages=()
for lib in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libpng16.so.16; do
  path="$(ldd "$build/app/veldrin" | awk -v lib="$lib" '$1 == lib {print $3}')"
  [ -n "$path" ] || fail "veldrin does not link to $lib"
  owner="$(dpkg-query -S "$(realpath "$path")" | head -n1 | cut -d: -f1)" ||
    fail "no package holds $path"
  qt_packages+=("$owner")
done
for needed in libc6 libstdc++6 "${qt_packages[@]}" \
  fonts-ipafont-gothic qt6-qpa-plugins qt6-translations-l10n; do
  grep -Fxq "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done

id=org.example.Veldrin
expected="$(
  printf '%s\n' ./usr/bin/veldrin ./usr/bin/veldrin-probe \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    ./usr/share/man/man1/veldrin.1.gz ./usr/share/man/man1/veldrin-probe.1.gz
  for size in 16 22 24 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  done | sort
)"
files="$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)"
[ "$files" = "$(sort <<<"$expected")" ] ||
  fail "contents differ: $(diff <(sort <<<"$expected") <(echo "$files") || true)"

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
for program in veldrin veldrin-probe; do
  file "$unpacked/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
echo "Package $(basename "$deb") checked: $(wc -l <<<"$files") files; Depends: $depends"
