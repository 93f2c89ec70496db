#!/usr/bin/env bash
# Files in and out of Veldrin as on a desktop: the command line's help, version and usage
# error without any display; the program started with files (a text, a BMP, and one that
# cannot be opened) shows the failing one's error box and loads the others; each view's
# "Save As…" writes its text through the context menu and Qt's save dialog, as Shift-JIS
# bytes or as UTF-8, and replaces an existing file only when the user says yes; the output
# view's "Export Image…" writes a PNG picture of its lines.
# Usage: FilesEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done
fixtures="$source_dir/tests/fixtures"
veldrin="$build/app/veldrin"

x11_own_home
work="$X11_HOME/files"
mkdir -p "$work"

# The command line needs no display: help and version on standard output, exit 0; an
# unknown option: the usage on standard error, nothing on standard output, exit 2.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${no_display[@]}" "$veldrin" --help) || fail "--help exits with $?"
grep -q '^Usage: .*veldrin \[options\] \[FILE…\]$' <<<"$out" || fail "--help prints: $out"
out=$("${no_display[@]}" "$veldrin" --version) || fail "--version exits with $?"
[ "$out" = "veldrin $version" ] || fail "--version prints '$out', not 'veldrin $version'"
# Each case: the option named in the error, then the arguments. A word after one dash, as
# Qt's own options are written, is one option named whole.
while read -r name args; do
  status=0
  # shellcheck disable=SC2086 # the arguments are words
  "${no_display[@]}" "$veldrin" $args >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "$args exits with $status"
  [ ! -s "$work/out" ] || fail "$args prints on standard output"
  [ "$(head -n 1 "$work/err")" = "veldrin: Unknown option '$name'." ] ||
    fail "$args: $(cat "$work/err")"
  grep -q '^Usage: ' "$work/err" || fail "no usage after $args"
done <<'CASES'
no-such-option --no-such-option
style -style fusion
platform -platform offscreen file.txt
CASES
echo "ok: --help, --version and unknown options without a display"

# Started with a file that cannot be opened, the height map and the text, in that order:
# the first shows its error box, then the others load.
x11_start "${3:-}"
x11_start_app "$veldrin" "$work/missing.txt" "$fixtures/disc.bmp" "$fixtures/iroha.txt"
box=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN")
[ "$(xdotool getwindowname "$box")" = Veldrin ] || fail "the error box is captioned $(xdotool getwindowname "$box")"
xdotool windowfocus --sync "$box"
xdotool key Return
x11_wait_gone "$box"
x11_click_button 2
expected_block=$(x11_expected_block "$build" "$fixtures/iroha.txt" "$fixtures/disc.bmp")
expected=$(printf 'Memo_Output\n%s' "$expected_block")
copied=$(x11_copy_output_until "$expected")
[ "$copied" = "$expected" ] || fail "the files on the command line were not both loaded"
echo "ok: the files on the command line load after the failing one's error box"

# Right-clicks the view at ($1, $2) of the main window and picks the item of the context
# menu whose underlined letter is $3; SAVE_DIALOG is then the dialog it opens, focused.
open_from_menu() {
  local known menu
  known=$(x11_windows_of "$X11_APP_PID")
  x11_click "$X11_MAIN" "$1" "$2" 3
  # The menu takes the keyboard once it shows.
  menu=$(x11_wait_new_window "$X11_APP_PID" "$known")
  sleep 0.3
  xdotool key "$3"
  x11_wait_gone "$menu"
  SAVE_DIALOG=$(x11_wait_new_window "$X11_APP_PID" "$known")
  xdotool windowfocus --sync "$SAVE_DIALOG"
  sleep 0.3
}

# Right-clicks the view at ($1, $2) of the main window, picks "Save As…", chooses the file
# type ($3: 0 Shift-JIS, 1 UTF-8) and types the name $4 into the save dialog; SAVE_DIALOG is
# then the dialog's window.
open_save_dialog() {
  open_from_menu "$1" "$2" a
  # The type list follows the name field.
  xdotool key Tab Home
  [ "$3" = 0 ] || xdotool key Down
  xdotool key shift+Tab ctrl+a
  xdotool type --delay 5 "$4"
}
# Waits up to 5 seconds for file $1 to hold what file $2 holds (the program writes it once
# its dialog has gone); fails with message $3 if it does not.
wait_same() {
  local i
  for i in $(seq 1 50); do
    cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  cmp "$1" "$2" || true
  fail "$3"
}
# Saves as open_save_dialog has chosen.
save_as() {
  open_save_dialog "$@"
  xdotool key Return
  x11_wait_gone "$SAVE_DIALOG"
}

sjis="$work/block.txt"
save_as "${X11_OUTPUT_VIEW[@]}" 0 "$sjis"
{
  printf 'Memo_Output\r\n'
  "$build/tools/veldrin-probe" --height "$fixtures/disc.bmp" --text "$fixtures/iroha.txt"
} >"$work/expected.sjis"
wait_same "$sjis" "$work/expected.sjis" "the Shift-JIS save is not the output view's bytes"
echo "ok: the output view saved as Shift-JIS text holds its bytes exactly"

utf8="$work/text.txt"
save_as "${X11_INPUT_VIEW[@]}" 1 "$utf8"
iconv -f CP932 -t UTF-8 "$fixtures/iroha.txt" | tr -d '\r' >"$work/expected.utf8"
wait_same "$utf8" "$work/expected.utf8" "the UTF-8 save is not the input view's text"
echo "ok: the input view saved as UTF-8 text holds what it shows, with LF line breaks"

# Saving the input view over the Shift-JIS file: the dialog asks first. No keeps the file
# and the dialog; Yes replaces the file.
open_save_dialog "${X11_INPUT_VIEW[@]}" 0 "$sjis"
for answer in n y; do
  known=$(x11_windows_of "$X11_APP_PID")
  xdotool key Return
  question=$(x11_wait_new_window "$X11_APP_PID" "$known")
  xdotool windowfocus --sync "$question"
  sleep 0.3
  xdotool key "alt+$answer"
  x11_wait_gone "$question"
  if [ "$answer" = n ]; then
    cmp "$sjis" "$work/expected.sjis" || fail "the file was replaced though the user said no"
    xdotool search --onlyvisible --pid "$X11_APP_PID" | grep -qx "$SAVE_DIALOG" ||
      fail "the save dialog closed when the user said no"
    xdotool windowfocus --sync "$SAVE_DIALOG"
  fi
done
x11_wait_gone "$SAVE_DIALOG"
wait_same "$sjis" "$fixtures/iroha.txt" "the file was not replaced when the user said yes"
[ "$(find "$work" -newer "$work/expected.utf8" -type f | wc -l)" = 1 ] ||
  fail "saving left other files: $(ls -a "$work")"
echo "ok: an existing file is replaced only after the user says yes"

# "Export Image…" of the output view: a PNG of the whole view. Its 33 lines ("Memo_Output"
# and the 32 rows of the 64-pixel-wide map, two cells a pixel) in cells of 5.5 pixels
# (IPAGothic at 11 pixels), each line as high as the others, with a margin of 6 all round;
# a glyph may reach a pixel past its cells.
png="$work/block.png"
open_from_menu "${X11_OUTPUT_VIEW[@]}" i
xdotool key ctrl+a
xdotool type --delay 5 "$png"
xdotool key Return
x11_wait_gone "$SAVE_DIALOG"
for i in $(seq 1 50); do
  [ -s "$png" ] && break
  sleep 0.1
done
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "no PNG written"
read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
  awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
cells_width=$((12 + 64 * 2 * 11 / 2))
[ "$width" -ge "$cells_width" ] && [ "$width" -le $((cells_width + 1)) ] ||
  fail "the picture is $width pixels wide, not $cells_width"
[ $(((height - 12) % 33)) = 0 ] && [ $(((height - 12) / 33)) -ge 11 ] &&
  [ $(((height - 12) / 33)) -le 20 ] || fail "the picture is $height pixels high: not 33 lines"
echo "ok: the output view exported as a PNG of $width x $height pixels"

x11_end_app

