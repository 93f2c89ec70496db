#!/usr/bin/env bash
# Pictures in and out of Veldrin as on a desktop:
# - a PNG given on the command line beside a text loads as the height map (and "Make 3D
#   Text" makes what veldrin-probe makes of the same pixels as a BMP), the text as the text;
#   a file that is neither a picture nor a text (a PDF, a file with NUL bytes) shows the
#   error box and loads nothing, on the command line and dropped on the window;
# - a PNG dropped on the height map's pane beside a text loads as the height map;
# - with the keyboard alone (the height map's view reached by Tab, its menu by the menu
#   key), "Invert Heights" then "Save Height As…" write the inverted map as a BMP that
#   veldrin-probe reads back level for level, and "Height from Words…" makes a map of two
#   greys from its defaults;
# - "Show Hidden Picture…" in the output view's menu opens the window of that name.
# Usage: PicturesEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done
fixtures="$source_dir/tests/fixtures"
veldrin="$build/app/veldrin"
probe="$build/tools/veldrin-probe"
X11_DRAG_SOURCE="$build/tests/veldrin-drag-source"

x11_own_home
work="$X11_HOME/pictures"
mkdir -p "$work"

# The disc's grey map as an 8-bit grey PNG (written here, from veldrin-probe's PGM of it), a
# PDF and a file with NUL bytes.
"$probe" --height "$fixtures/disc.bmp" --dump-pgm >"$work/disc.pgm"
python3 - "$work/disc.pgm" "$work/depth.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
magic, size, maxval, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
rows = b"".join(b"\0" + pixels[y * width:(y + 1) * width] for y in range(height))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%%%EOF\n' >"$work/paper.pdf"
printf 'abc\0\0\0def\0' >"$work/data.bin"
text="$fixtures/iroha.txt"

expected_block=$(x11_expected_block "$build" "$text" "$fixtures/disc.bmp")
expected_made=$(printf 'Memo_Output\n%s' "$expected_block")
expected_text=$(iconv -f CP932 -t UTF-8 "$text" | tr -d '\r')

# Closes the error box that window $1 shows within 5 seconds; fails with $2 when none does.
close_error_box() {
  local box
  box=$(x11_wait_new_window "$X11_APP_PID" "$1") || fail "$2"
  [ "$(xdotool getwindowname "$box")" = Veldrin ] ||
    fail "the error box is captioned $(xdotool getwindowname "$box")"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  x11_wait_gone "$box"
}

x11_start "${3:-}"

# The command line: the PNG and the text load as their kinds.
x11_start_app "$veldrin" "$work/depth.png" "$text"
x11_click_button 2
copied=$(x11_copy_output_until "$expected_made")
[ "$copied" = "$expected_made" ] ||
  fail "after veldrin depth.png iroha.txt, Make 3D Text makes '$(head -c 200 <<<"$copied")'"
echo "ok: a PNG on the command line is the height map, the text the text"

# The command line: neither a picture nor a text, each refused with its error box; nothing
# loads, so "Make 3D Text" has no map to make anything of.
x11_end_app
x11_start_app "$veldrin" "$work/paper.pdf" "$work/data.bin"
close_error_box "$X11_MAIN" "a PDF on the command line shows no error box"
close_error_box "$X11_MAIN" "a file with NUL bytes on the command line shows no error box"
# The input view is empty: a typed letter is all it holds.
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool type --delay 5 "z"
copied=$(x11_copy_view "${X11_INPUT_VIEW[@]}") || true
[ "$copied" = z ] || fail "after the refused files, the input view holds '$(head -c 200 <<<"$copied")'"
xdotool key --clearmodifiers BackSpace
x11_click_button 2
sleep 0.5
copied=$(x11_copy_output) || true
[ "$copied" = Memo_Output ] || fail "after the refused files, Make 3D Text makes '$(head -c 200 <<<"$copied")'"
echo "ok: a PDF and a file with NUL bytes on the command line are refused, and nothing loads"

# Drops: the PNG and the text on the height map's pane load; a PDF dropped on the input view
# is refused with its error box.
x11_geometry "$X11_MAIN"
client_x=$X
client_y=$Y
file_url() { python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"; }
x11_widget ScrollBox2 "$X11_MAIN"
got=$(x11_drop $((client_x + MIDDLE_X)) $((client_y + MIDDLE_Y)) "$(file_url "$work/depth.png")" \
  "$(file_url "$text")") || got="no answer"
[ "$got" = copy ] || fail "a drop of the PNG and the text was answered '$got'"
for _ in $(seq 1 20); do
  copied=$(x11_copy_view "${X11_INPUT_VIEW[@]}") || true
  [ "$copied" = "$expected_text" ] && break
  sleep 0.3
done
x11_click_button 2
copied=$(x11_copy_output_until "$(printf 'Memo_Output\n%s' "$expected_block")")
[ "$copied" = "$(printf 'Memo_Output\n%s' "$expected_block")" ] ||
  fail "after dropping the PNG and the text, Make 3D Text makes '$(head -c 200 <<<"$copied")'"
echo "ok: a PNG dropped on the height map's pane is the height map"

x11_widget Memo_InputText "$X11_MAIN"
got=$(x11_drop $((client_x + MIDDLE_X)) $((client_y + MIDDLE_Y)) "$(file_url "$work/paper.pdf")") ||
  got="no answer"
[ "$got" = copy ] || fail "a drop of the PDF was answered '$got'"
close_error_box "$X11_MAIN" "a PDF dropped on the input view shows no error box"
copied=$(x11_copy_view "${X11_INPUT_VIEW[@]}") || true
[ "$copied" = "$expected_text" ] || fail "after the PDF's drop, the input view holds '$(head -c 200 <<<"$copied")'"
echo "ok: a PDF dropped on the window is refused, and the views keep their text"

# "Show Hidden Picture…" from the output view's menu opens its window.
known=$(x11_windows_of "$X11_APP_PID")
x11_click "$X11_MAIN" "${X11_OUTPUT_VIEW[@]}" 3
menu=$(x11_wait_new_window "$X11_APP_PID" "$known")
sleep 0.3
xdotool key h
x11_wait_gone "$menu"
hidden=$(x11_wait_new_window "$X11_APP_PID" "$known") || fail "Show Hidden Picture opened no window"
[ "$(xdotool getwindowname "$hidden")" = "Hidden Picture" ] ||
  fail "Show Hidden Picture opened '$(xdotool getwindowname "$hidden")'"
xdotool windowclose "$hidden" 2>/dev/null || xdotool windowkill "$hidden"
x11_wait_gone "$hidden"
echo "ok: Show Hidden Picture opens its window"

# The height map's menu from the keyboard: Tab from the input view goes to the output view,
# and on to the height map; the menu key opens its menu there. $1: the item's letter.
# MAP_DIALOG is then the window the item opened, if any.
height_map_item() {
  local known_before menu
  x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
  xdotool key --clearmodifiers Tab Tab
  sleep 0.2
  known_before=$(x11_windows_of "$X11_APP_PID")
  xdotool key --clearmodifiers Menu
  menu=$(x11_wait_new_window "$X11_APP_PID" "$known_before") || fail "the menu key opens no menu on the height map"
  sleep 0.3
  xdotool key "$1"
  x11_wait_gone "$menu"
  MAP_DIALOG=$(x11_wait_new_window "$X11_APP_PID" "$known_before" 2>/dev/null) || MAP_DIALOG=""
}

# Save Height As… from the keyboard, to the file $1; waits until the file is there.
save_height_as() {
  height_map_item s
  [ -n "$MAP_DIALOG" ] || fail "Save Height As opened no dialog"
  xdotool windowfocus --sync "$MAP_DIALOG"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
  x11_wait_gone "$MAP_DIALOG"
  for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
}

# Invert Heights, then Save Height As… a BMP; veldrin-probe reads every pixel's level
# inverted.
height_map_item i
[ -z "$MAP_DIALOG" ] || fail "Invert Heights opened a window"
save_height_as "$work/inverted.bmp"
"$probe" --height "$work/inverted.bmp" --dump-pgm >"$work/inverted.pgm" ||
  fail "veldrin-probe cannot read the saved height map"
python3 - "$work/disc.pgm" "$work/inverted.pgm" <<'PY' || fail "the saved map is not the disc inverted"
import sys
a, b = (open(p, "rb").read().split(b"\n", 3) for p in sys.argv[1:])
assert a[:3] == b[:3], (a[:3], b[:3])
wrong = [i for i, (x, y) in enumerate(zip(a[3], b[3])) if y // 29 != 8 - x // 29]
assert not wrong, f"{len(wrong)} pixels of other levels, the first at {wrong[0]}"
PY
echo "ok: Invert Heights and Save Height As, from the keyboard, write the inverted map"

# Height from Words… with its defaults: OK makes a map of two greys, the letters' and the
# background's, which Save Height As… writes.
height_map_item w
[ -n "$MAP_DIALOG" ] || fail "Height from Words opened no dialog"
[ "$(xdotool getwindowname "$MAP_DIALOG")" = "Height from Words" ] ||
  fail "Height from Words opened '$(xdotool getwindowname "$MAP_DIALOG")'"
xdotool windowfocus --sync "$MAP_DIALOG"
sleep 0.3
# The words box takes Return as a line break: Tab on past the font and Bold to the width,
# where Return is OK.
xdotool key Tab Tab Tab Return
x11_wait_gone "$MAP_DIALOG"
save_height_as "$work/words.bmp"
"$probe" --height "$work/words.bmp" --dump-pgm >"$work/words.pgm" ||
  fail "veldrin-probe cannot read the map made from words"
python3 - "$work/words.pgm" <<'PY' || fail "the map made from words is not one of two greys"
import sys
magic, size, maxval, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
assert len(set(pixels)) == 2, sorted(set(pixels))
PY
echo "ok: Height from Words makes a map of the letters' and the background's greys"
x11_end
