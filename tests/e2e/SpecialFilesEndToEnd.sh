#!/usr/bin/env bash
# Veldrin in a real X server, given a named pipe that nobody writes: chosen in the "Load
# Text" dialog and in the "Load Height" dialog, it gives the error box captioned "Veldrin"
# within a second (the program does not wait for a writer), and the window goes on: a text
# and a height map loaded afterwards make the 3D text.
# Usage: SpecialFilesEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

fixtures="$source_dir/tests/fixtures"
expected_block=$(x11_expected_block "$build" "$fixtures/iroha.txt" "$fixtures/disc.bmp")

x11_own_home
fifo="$home/pipe"
mkfifo "$fifo"

x11_start "${3:-}"
x11_start_app "$build/app/veldrin"

# Chooses the pipe through toolbar button $1 ($2 names it); a program that does not answer
# is started again for what follows.
choose_pipe() {
  local known box title
  known=$(x11_windows_of "$X11_APP_PID")
  if x11_open_with_dialog "$1" "$fifo" && box=$(x11_wait_new_window "$X11_APP_PID" "$known" 1); then
    title=$(xdotool getwindowname "$box")
    [ "$title" = Veldrin ] || x11_flunk "$2 of a pipe shows a window captioned '$title'"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    x11_wait_gone "$box"
  else
    x11_flunk "$2 of a pipe shows no error box within a second"
    x11_end_app
    x11_start_app "$build/app/veldrin"
  fi
}
choose_pipe 0 "Load Text"
choose_pipe 1 "Load Height"
x11_ok "a pipe chosen in either dialog gives the error box captioned Veldrin at once"

x11_open_with_dialog 0 "$fixtures/iroha.txt"
x11_open_with_dialog 1 "$fixtures/disc.bmp"
x11_click_button 2
expected=$(printf 'Memo_Output\n%s' "$expected_block")
copied=$(x11_copy_output_until "$expected")
[ "$copied" = "$expected" ] || x11_flunk "after the pipes, the window did not make the 3D text"
x11_ok "after the pipes the window makes the 3D text"
x11_end
