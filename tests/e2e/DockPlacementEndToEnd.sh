#!/usr/bin/env bash
# Veldrin in a real X server, panes moved with the mouse where the window and the screen
# end: a pane docked into a third row of the dock (dropped by its caption on the bottom
# edge of the dock's last row) leaves the main window's size alone, the dock cut off at
# the window's bottom; a pane dragged off the dock near the screen's right edge floats
# wholly on the screen.
# Usage: DockPlacementEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/e2e/lib/xdo.sh"

x11_own_home

x11_start "${3:-}"
x11_start_app "$build/app/veldrin"

x11_geometry "$X11_MAIN"
client_x=$X
client_y=$Y
size_before="$WIDTH x $HEIGHT"

# A third row: the second pane floats (double-click on its grip, at (320, 28) of the client
# area, 2 to 10 pixels in from the pane's left); dragged by its caption (13, 9 into the
# floating pane), its docked outline's middle goes onto the bottom edge of the pane row
# (28 + 240): the outline's top left at (0, 28 + 240 - 120) of the dock.
x11_double_click "$X11_MAIN" $((320 + 5)) $((28 + 120))
pane=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN")
x11_geometry "$pane"
x11_drag $((X + 13)) $((Y + 9)) $((client_x + 13)) $((client_y + 148 + 9))
x11_wait_gone "$pane"
visible=$(x11_windows_of "$X11_APP_PID")
[ "$visible" = "$X11_MAIN" ] || fail "the pane did not dock: visible windows are $visible"
x11_geometry "$X11_MAIN"
[ "$WIDTH x $HEIGHT" = "$size_before" ] ||
  x11_flunk "docking into a third row made the main window $WIDTH x $HEIGHT, not $size_before"
# The pane is in the third row, 268 down the dock: its grip is there to drag it off again,
# out to the right of the window.
x11_drag $((client_x + 5)) $((client_y + 268 + 120)) $((client_x + 700)) $((client_y + 268 + 120))
pane=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN" 3) ||
  fail "no pane in the third row"
x11_ok "a pane docked into a third row leaves the main window $size_before"

# The first pane, grabbed by its grip and dropped at the screen's right edge.
x11_geometry root
screen_width=$WIDTH
screen_height=$HEIGHT
known=$(x11_windows_of "$X11_APP_PID")
x11_drag $((client_x + 5)) $((client_y + 28 + 120)) $((screen_width - 3)) $((client_y + 28 + 120))
pane=$(x11_wait_new_window "$X11_APP_PID" "$known") || fail "the first pane did not float"
x11_geometry "$pane"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
  [ $((Y + HEIGHT)) -le "$screen_height" ] ||
  x11_flunk "the pane floats at $X,$Y, $WIDTH x $HEIGHT, off the $screen_width x $screen_height screen"
x11_ok "a pane dropped at the screen's right edge floats at $X,$Y, $WIDTH x $HEIGHT, on the screen"
x11_end
