#!/usr/bin/env bash
# Veldrin's text views in a real X server, with the keyboard and the mouse: pasting when
# nothing was ever copied in the X server (Ctrl+V from the empty clipboard, a middle click
# from the empty primary selection) leaves both views as they were and the program running;
# Tab, Shift+Tab and Ctrl+Tab put no tab character into a view, and Tab takes the keyboard
# from the input view to the output view; characters the code page lacks are "?" in either
# view as soon as they are pasted or typed; Alt with a letter types nothing; text cut in
# one Veldrin window and pasted into another keeps every byte, while other programs get
# UTF-8 text.
# Usage: TextViewEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

x11_own_home

# A fresh X server: nothing has been copied in it yet.
x11_start "${3:-}"
x11_start_app "$build/app/veldrin"

# Pastes into the view at ($1, $2) of the main window with ctrl+v or the middle button
# ($3); a program that ends there is started again for the next case.
paste_into() {
  if [ "$3" = ctrl+v ]; then
    x11_click "$X11_MAIN" "$1" "$2"
    xdotool key --clearmodifiers ctrl+v
  else
    x11_click "$X11_MAIN" "$1" "$2" 2
  fi
  sleep 0.5
  if ! x11_app_alive; then
    x11_flunk "the program ended at $3 into the view at ($1, $2) with nothing to paste"
    x11_start_app "$build/app/veldrin"
  fi
}
for way in ctrl+v middle-click; do
  paste_into "${X11_INPUT_VIEW[@]}" "$way"
  paste_into "${X11_OUTPUT_VIEW[@]}" "$way"
done
x11_ok "pasting nothing into either view leaves the program running"

# The views hold what they held: an empty input view (a typed letter is all it holds) and
# the output view's first line.
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool type --delay 5 "z"
input=$(x11_copy_view "${X11_INPUT_VIEW[@]}") || true
[ "$input" = z ] || x11_flunk "after the pastes, the input view holds '$input'"
output=$(x11_copy_output) || true
[ "$output" = Memo_Output ] || x11_flunk "after the pastes, the output view holds '$output'"
x11_ok "the pastes changed neither view"

# Tab from the input view: typing then goes to the output view (where a click has ended
# the selection of the copy before, so that typing adds to its text).
x11_click "$X11_MAIN" "${X11_OUTPUT_VIEW[@]}"
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 5 "abc"
xdotool key --clearmodifiers Tab
xdotool type --delay 5 "def"
sleep 0.3
xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 0.3
focused=$(timeout 5 xclip -o -selection clipboard) || true
[[ "$focused" == *Memo_Output* && "$focused" == *def* ]] ||
  x11_flunk "after Tab, typing went elsewhere than the output view: the focused view holds" \
    "$(printf '%q' "$focused")"

# Shift+Tab and Ctrl+Tab in both views, Tab in the output view.
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool key --clearmodifiers shift+Tab
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool key --clearmodifiers ctrl+Tab
x11_click "$X11_MAIN" "${X11_OUTPUT_VIEW[@]}"
xdotool key --clearmodifiers Tab
x11_click "$X11_MAIN" "${X11_OUTPUT_VIEW[@]}"
xdotool key --clearmodifiers shift+Tab
x11_click "$X11_MAIN" "${X11_OUTPUT_VIEW[@]}"
xdotool key --clearmodifiers ctrl+Tab
sleep 0.3

input=$(x11_copy_view "${X11_INPUT_VIEW[@]}") || true
[ "$input" = abc ] || x11_flunk "the input view holds $(printf '%q' "$input"), not abc"
output=$(x11_copy_output) || true
[[ "$output" != *$'\t'* && "$output" == *def* ]] ||
  x11_flunk "the output view holds $(printf '%q' "$output")"
x11_ok "Tab, Shift+Tab and Ctrl+Tab type no tab; Tab moves from the input view to the output view"

# Characters code page 932 cannot hold are "?" in a view the moment they enter it, pasted or
# typed, before any command has read the view.
put_on_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard -i
  for _ in $(seq 50); do
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  x11_flunk "the clipboard does not offer $1"
}
# Copies the view at ($1, $2) until it reads $3; prints what it read last.
copy_view_until() {
  local read=""
  for _ in $(seq 10); do
    read=$(x11_copy_view "$1" "$2") || true
    [ "$read" = "$3" ] && break
    sleep 0.3
  done
  printf '%s' "$read"
}
for view in input output; do
  if [ "$view" = input ]; then at=("${X11_INPUT_VIEW[@]}"); else at=("${X11_OUTPUT_VIEW[@]}"); fi
  x11_click "$X11_MAIN" "${at[@]}"
  xdotool key --clearmodifiers ctrl+a BackSpace
  put_on_clipboard '気温は30℃😀です€'
  x11_click "$X11_MAIN" "${at[@]}"
  xdotool key --clearmodifiers ctrl+v
  # xdotool types a character the keyboard map lacks by mapping a spare key to it and
  # mapping it back after the key's release, half the delay after the press; the program
  # reads the map when it takes the press, so a busy program needs the time.
  for typed in 😀 € x; do
    sleep 0.3
    xdotool type --delay 400 "$typed"
  done
  expected='気温は30℃?です???x'
  shown=$(copy_view_until "${at[@]}" "$expected")
  [ "$shown" = "$expected" ] ||
    x11_flunk "the $view view shows $(printf '%q' "$shown") after the paste and the typing," \
      "not $expected"
done
x11_ok "characters the code page lacks are ? in both views as soon as they are pasted or typed"
# Alt with a letter, as a user looking for a shortcut presses it, types nothing.
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool key ctrl+a Delete alt+l alt+t a
shown=$(copy_view_until "${X11_INPUT_VIEW[@]}" a)
[ "$shown" = a ] || x11_flunk "Alt+L and Alt+T typed into the view: $(printf '%q' "$shown")"
x11_ok "Alt with a letter types nothing"

# Bytes no character shows, cut in one window and pasted into a second Veldrin window, stay
# as they were; the clipboard offers them as Shift-JIS text beside UTF-8 text.
printf 'A\x80B\x82' >"$X11_HOME/bytes.txt"
first_pid=$X11_APP_PID
first_main=$X11_MAIN
first_report=$X11_GEOMETRY_FILE
x11_start_app "$build/app/veldrin" "$X11_HOME/bytes.txt"
second_pid=$X11_APP_PID
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool key ctrl+a ctrl+x
sleep 0.5
utf8=$(timeout 5 xclip -o -selection clipboard | od -An -tx1 | tr -d ' \n')
[ "$utf8" = 41efbfbd42efbfbd ] || x11_flunk "other programs get $utf8 from the cut"
X11_APP_PID=$first_pid
X11_MAIN=$first_main
X11_GEOMETRY_FILE=$first_report
x11_click "$X11_MAIN" "${X11_INPUT_VIEW[@]}"
xdotool key ctrl+a Delete ctrl+v
sleep 0.3
xdotool key ctrl+a ctrl+c
sleep 0.5
bytes=$(timeout 5 xclip -o -selection clipboard -t 'text/plain;charset=Shift_JIS' | od -An -tx1 |
  tr -d ' \n')
[ "$bytes" = 41804282 ] || x11_flunk "the pasted text's bytes are $bytes, not 41804282"
kill "$second_pid" 2>/dev/null || true
wait "$second_pid" 2>/dev/null || true
x11_ok "cut in one window and pasted into another, every byte stays"
x11_end
