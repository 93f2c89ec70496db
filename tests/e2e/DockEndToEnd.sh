#!/usr/bin/env bash
# Veldrin in a real X server, a pane moved with the mouse as a user moves it: the second
# pane dragged by its grip off the dock floats in a window of its own, where it was
# dropped; dragged by its caption back onto the dock it docks again, and only the main
# window is left.
# Usage: DockEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

x11_own_home

x11_start "${3:-}"
x11_start_app "$build/app/veldrin"

# Where the main window's client area stands on the screen (a window manager frames and
# places it), and where the second pane is docked in it.
x11_geometry "$X11_MAIN"
client_x=$X
client_y=$Y
x11_widget ToolWindow972 "$X11_MAIN"
docked_at="$WIDGET_X,$WIDGET_Y $WIDGET_WIDTH x $WIDGET_HEIGHT"
pane_x=$WIDGET_X
pane_y=$WIDGET_Y

# Off the dock: grabbed at the middle of the pane's grip, dropped 340 pixels to the right,
# where the outline is clear of the dock and the pane still fits on the screen; sets pane, X
# and Y to the floating pane's window and where it stands.
drag_off() {
  x11_widget ToolWindow972.Grip "$X11_MAIN"
  local grip_x=$((client_x + MIDDLE_X)) grip_y=$((client_y + MIDDLE_Y))
  local want_x=$((client_x + pane_x + 340)) want_y=$((client_y + pane_y))
  x11_drag "$grip_x" "$grip_y" $((grip_x + 340)) "$grip_y"
  pane=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN")
  x11_geometry "$pane"
  [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ] ||
    fail "the floating pane stands at $X,$Y, not $want_x,$want_y"
  # The 307 x 236 client area in 3-pixel edges under a 13-pixel caption.
  [ "$WIDTH" = 313 ] && [ "$HEIGHT" = 255 ] ||
    fail "the floating pane is $WIDTH x $HEIGHT, not 313 x 255"
}

drag_off
echo "ok: the pane floats at $X,$Y, $WIDTH x $HEIGHT"

# Back by its caption (10, 6 into it): the outline's top left onto where it was docked.
x11_widget ToolWindow972.Caption "$pane"
grab_x=$((WIDGET_X + 10))
grab_y=$((WIDGET_Y + 6))
x11_drag $((X + grab_x)) $((Y + grab_y)) \
  $((client_x + pane_x + grab_x)) $((client_y + pane_y + grab_y))
x11_wait_gone "$pane"
visible=$(x11_windows_of "$X11_APP_PID")
[ "$visible" = "$X11_MAIN" ] || fail "after docking, visible windows are: $visible"
echo "ok: the pane docked again; only the main window is visible"
# Docked where it was, and its grip is there to drag it off again.
x11_widget ToolWindow972 "$X11_MAIN"
[ "$WIDGET_X,$WIDGET_Y $WIDGET_WIDTH x $WIDGET_HEIGHT" = "$docked_at" ] ||
  fail "the pane docked at $WIDGET_X,$WIDGET_Y $WIDGET_WIDTH x $WIDGET_HEIGHT, not $docked_at"
drag_off
echo "ok: the docked pane's grip is where it was"
