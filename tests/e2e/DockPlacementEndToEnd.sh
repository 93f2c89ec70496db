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
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

x11_own_home

x11_start "${3:-}"
x11_start_app "$build/app/veldrin"

x11_geometry "$X11_MAIN"
client_x=$X
client_y=$Y
size_before="$WIDTH x $HEIGHT"

# Where the dock's left edge and the pane row (the two panes, side by side) stand in the
# client area.
x11_widget UpDock "$X11_MAIN"
dock_x=$WIDGET_X
x11_widget ToolWindow972 "$X11_MAIN"
row_bottom=$((WIDGET_Y + WIDGET_HEIGHT))
pane_height=$WIDGET_HEIGHT

# A third row: the second pane floats (double-click on its grip); dragged by its caption (10,
# 6 into it), its docked outline's middle goes onto the bottom edge of the pane row: the
# outline's top left at the dock's left, half the pane's height above that edge.
x11_double_click_widget ToolWindow972.Grip
pane=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN")
x11_geometry "$pane"
x11_widget ToolWindow972.Caption "$pane"
grab_x=$((WIDGET_X + 10))
grab_y=$((WIDGET_Y + 6))
x11_drag $((X + grab_x)) $((Y + grab_y)) $((client_x + dock_x + grab_x)) \
  $((client_y + row_bottom - pane_height / 2 + grab_y))
x11_wait_gone "$pane"
visible=$(x11_windows_of "$X11_APP_PID")
[ "$visible" = "$X11_MAIN" ] || fail "the pane did not dock: visible windows are $visible"
x11_geometry "$X11_MAIN"
[ "$WIDTH x $HEIGHT" = "$size_before" ] ||
  x11_flunk "docking into a third row made the main window $WIDTH x $HEIGHT, not $size_before"
# The pane is in the third row, below the pane row at the dock's left: its grip is there to
# drag it off again, out to the right of the window.
x11_widget ToolWindow972 "$X11_MAIN"
[ "$WIDGET_X,$WIDGET_Y" = "$dock_x,$row_bottom" ] ||
  x11_flunk "the pane docked at $WIDGET_X,$WIDGET_Y, not at $dock_x,$row_bottom in a third row"
x11_widget ToolWindow972.Grip "$X11_MAIN"
x11_drag $((client_x + MIDDLE_X)) $((client_y + MIDDLE_Y)) $((client_x + 700)) $((client_y + MIDDLE_Y))
pane=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN" 3) ||
  fail "no pane in the third row"
x11_ok "a pane docked into a third row leaves the main window $size_before"

# The first pane, grabbed by its grip and dropped at the screen's right edge.
x11_geometry root
screen_width=$WIDTH
screen_height=$HEIGHT
known=$(x11_windows_of "$X11_APP_PID")
x11_widget ToolWindow971.Grip "$X11_MAIN"
x11_drag $((client_x + MIDDLE_X)) $((client_y + MIDDLE_Y)) $((screen_width - 3)) $((client_y + MIDDLE_Y))
pane=$(x11_wait_new_window "$X11_APP_PID" "$known") || fail "the first pane did not float"
x11_geometry "$pane"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
  [ $((Y + HEIGHT)) -le "$screen_height" ] ||
  x11_flunk "the pane floats at $X,$Y, $WIDTH x $HEIGHT, off the $screen_width x $screen_height screen"
x11_ok "a pane dropped at the screen's right edge floats at $X,$Y, $WIDTH x $HEIGHT, on the screen"
x11_end
