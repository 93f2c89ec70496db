#!/usr/bin/env bash
# Veldrin in a real X server, driven as a user would with xdotool: load a text and a height
# map through the file dialogs, make the 3D text, select and copy it, and compare the
# clipboard with what veldrin-probe makes of the same files; then a load that fails shows
# the error box captioned "Veldrin", and the window keeps working. The window carries the
# program's icon.
# Usage: EndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

fixtures="$source_dir/tests/fixtures"
expected_block=$(x11_expected_block "$build" "$fixtures/iroha.txt" "$fixtures/disc.bmp")

x11_own_home

x11_start "${3:-}"
x11_start_app "$build/app/veldrin"

# The window carries the program's icon for the desktop's title bar and window list, and the
# class a desktop entry names.
# (The icon comes right after the window's first paint.)
for ((tries = 0; tries < 50; tries++)); do
  icon=$(xprop -id "$X11_MAIN" _NET_WM_ICON)
  grep -q 'Icon (' <<<"$icon" && break
  sleep 0.1
done
grep -q 'Icon (' <<<"$icon" || fail "the window has no icon"
[ "$(xprop -id "$X11_MAIN" WM_CLASS)" = 'WM_CLASS(STRING) = "veldrin", "Veldrin"' ] ||
  fail "the window's class is $(xprop -id "$X11_MAIN" WM_CLASS)"
echo "ok: the window shows the program's icon"

x11_open_with_dialog 0 "$fixtures/iroha.txt"
x11_open_with_dialog 1 "$fixtures/disc.bmp"
x11_click_button 2
expected=$(printf 'Memo_Output\n%s' "$expected_block")
copied=$(x11_copy_output_until "$expected")
[ "$copied" = "$expected" ] || fail "the copied output differs from the expected block"
echo "ok: the copied 3D text equals veldrin-probe's ($(wc -l <<<"$copied") lines)"

# A failing load: the error box, captioned "Veldrin", then the window goes on.
known=$(x11_windows_of "$X11_APP_PID")
x11_click_button 1
dialog=$(x11_wait_new_window "$X11_APP_PID" "$known")
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 5 "$fixtures/icon.ico"
xdotool key Return
x11_wait_gone "$dialog"
box=$(x11_wait_new_window "$X11_APP_PID" "$known")
title=$(xdotool getwindowname "$box")
[ "$title" = "Veldrin" ] || fail "the error box is captioned '$title'"
echo "ok: the failed load shows a box captioned Veldrin"
xdotool windowfocus --sync "$box"
xdotool key Return
x11_wait_gone "$box"

# The height map of before is still there: a second run appends the same block again.
x11_click_button 2
expected=$(printf 'Memo_Output\n%s\n%s' "$expected_block" "$expected_block")
copied=$(x11_copy_output_until "$expected")
[ "$copied" = "$expected" ] || fail "after the error, the window did not make the block again"
echo "ok: the window keeps working after the error"

if [ -n "$(find "$home/.config" -type f 2>/dev/null)" ]; then
  fail "the program wrote settings: $(find "$home/.config" -type f)"
fi
echo "ok: no settings written"
