#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made in BUILD_DIR/package: its name,
# version and architecture, that it depends on the Qt libraries the program links to (found
# by dpkg-shlibdeps) and on what it needs without linking to it, that it holds the program,
# the probe, their manual pages, the desktop entry, the AppStream data, the icons, the
# copyright file and the changelog, nothing else; that lintian finds no error and no
# warning in it; and that both programs are stripped, position-independent and dynamically
# linked, with relro and immediate binding, the stack protector and fortified functions.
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
  owners="$(dpkg-query -S "$(realpath "$path")")" || fail "no package holds $path"
  owner="$(head -n1 <<<"$owners" | cut -d: -f1)"
  qt_packages+=("$owner")
done
for needed in libc6 libstdc++6 "${qt_packages[@]}" \
  fonts-ipafont-gothic qt6-qpa-plugins qt6-translations-l10n; do
  grep -Fxq "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done

id=org.example.Veldrin
expected="$(
  printf '%s\n' ./usr/bin/veldrin ./usr/bin/veldrin-probe \
    ./usr/share/man/man1/veldrin.1.gz ./usr/share/man/man1/veldrin-probe.1.gz \
    ./usr/share/doc/veldrin/copyright ./usr/share/doc/veldrin/changelog.gz \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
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
  binary="$unpacked/usr/bin/$program"
  # Each tool's output is read whole before it is searched: a `grep -q` reading a pipe
  # stops at the first match, and under pipefail the writer's broken pipe would fail it.
  grep -q ', stripped' <<<"$(file "$binary")" || fail "$program is not stripped"
  grep -q 'Type: *DYN' <<<"$(readelf -h "$binary")" || fail "$program is not position-independent"
  dynamic="$(readelf -d "$binary")"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not a PIE"
  grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "$program binds lazily (no -z now)"
  headers="$(readelf -lW "$binary")"
  grep -q ' INTERP ' <<<"$headers" || fail "$program is linked statically"
  grep -q ' GNU_RELRO ' <<<"$headers" || fail "$program has no relro"
  imports="$(readelf --dyn-syms -W "$binary" | awk '$7 == "UND" {print $8}' | sed 's/@.*//')"
  grep -qx '__stack_chk_fail' <<<"$imports" || fail "$program has no stack protector"
  grep -q '^__.*_chk$' <<<"$imports" || fail "$program calls no fortified function"
done

# Stack clash and control-flow protection leave nothing readelf can read in a whole program,
# so the build's own log must show every compile with them (as blhc checks Debian's logs).
compiles="$(grep -E '/c\+\+ .* -c ' "$build/package/build.log")" || fail "no compile in the build log"
needed=(-fstack-protector-strong -fstack-clash-protection -D_FORTIFY_SOURCE=3)
case "$arch" in amd64 | i386) needed+=(-fcf-protection) ;; esac
for flag in "${needed[@]}"; do
  missing="$(grep -cvF -- " $flag " <<<"$compiles")" || true
  [ "$missing" -eq 0 ] || fail "$missing compiles of the package lack $flag"
done

# Every error and warning fails; lintian's informational tags do not.
status=0
report="$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1)" || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian $(lintian --version) reports errors or warnings"
echo "Package $(basename "$deb") checked: $(wc -l <<<"$files") files; Depends: $depends"
