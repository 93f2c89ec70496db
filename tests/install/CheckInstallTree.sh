#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR under /usr and checks what a desktop needs of
# it: the desktop entry and the AppStream data validate, the entry starts an installed
# program with the files it is given and names an installed icon and the file types it opens, the icon is there at every size it claims (each PNG
# as large as its folder says), the AppStream release is the project's version, and each
# program's manual page is installed, formats without a warning and lists every option the
# program's --help prints.
# Usage: CheckInstallTree.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
id=org.example.Veldrin

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for program in veldrin veldrin-probe; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program is not installed"
done

entry="$usr/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry $id.desktop"
# Errors, warnings and hints (such as two main categories) all fail.
report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"
if grep -E ': (error|warning|hint):' <<<"$report"; then fail "desktop-file-validate complains"; fi
key() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec=$(key Exec) is not an installed program"
# A file manager's "Open With" passes the files it was asked to open, of these types.
[ "$(key Exec)" = "veldrin %F" ] || fail "Exec=$(key Exec) takes no files"
# Pictures of the formats Qt's image plugins read, and text.
for type in image/bmp image/png image/jpeg image/gif image/webp image/tiff text/plain; do
  [[ ";$(key MimeType)" == *";$type;"* ]] || fail "MimeType=$(key MimeType) lacks $type"
done
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), not $id"

metainfo="$usr/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream data $id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# The whole tree: the metainfo's launchable must be an installed desktop entry.
appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli validate-tree"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no AppStream release $version"

icons="$usr/share/icons/hicolor"
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
sizes=0
for size in 16 22 24 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
  sizes=$((sizes + 1))
done
extra="$(find "$icons" -name "$id.png" | wc -l)"
[ "$extra" -eq "$sizes" ] || fail "$extra PNG icons installed, $sizes checked"
# The manual pages. whatis and apropos find a page by its NAME line "program \- summary".
# Under OPTIONS every option --help prints must stand as a word of its own, with ASCII
# hyphen-minus: the page is formatted with a bare "-" drawn as a hyphen (U+2010), as an
# upstream groff draws it, so an option written with "-" in place of "\-" is not found;
# without hyphenation, so no option is split at a line's end.
for program in veldrin veldrin-probe; do
  page="$usr/share/man/man1/$program.1"
  [ -f "$page" ] || fail "no manual page share/man/man1/$program.1"
  warnings="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man warns of $program.1: $warnings"
  name="$(lexgrog "$page")" || fail "lexgrog finds no NAME line in $program.1"
  grep -Fq ": \"$program - " <<<"$name" || fail "$program.1: NAME is not \"$program \\- ...\": $name"
  help="$("$usr/bin/$program" --help)" || fail "$program --help failed"
  options="$({ grep -oE '(^|[[:space:],[|])--?[[:alnum:]?][[:alnum:]?-]*' <<<"$help" || true; } |
    sed 's/^[^-]//' | sort -u)"
  grep -Fxq -- --help <<<"$options" || fail "no options read from $program --help: $help"
  words="$({ echo '.tr -\[u2010]'; cat "$page"; } |
    LC_ALL=C.UTF-8 groff -man -Tutf8 -rHY=0 -P-cbu |
    sed -n '/^OPTIONS$/,/^[A-Z]/p' | tr -s ' ,[]|' '\n')"
  while read -r option; do
    grep -Fxq -- "$option" <<<"$words" || fail "$program.1 has no $option under OPTIONS"
  done <<<"$options"
done

echo "Install tree of $version validates: $(find "$usr" -type f | wc -l) files."
