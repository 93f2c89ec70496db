#!/usr/bin/env bash
# Veldrin under a window manager, minimised and restored with a floating toolbar: the
# toolbar floats (double-click on its grip), the main window is minimised (the floating
# toolbar hides with it) and activated again; the main window then comes back and stays,
# the floating toolbar with it, and the program still works through the floating toolbar's
# buttons. Last, the window manager's close (Alt+F4) on a floating pane closes it for good:
# it stays away after the main window is minimised and restored again.
# Usage: MinimiseEndToEnd.sh BUILD_DIR SOURCE_DIR openbox
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

fixtures="$source_dir/tests/fixtures"
expected_block=$(x11_expected_block "$build" "$fixtures/iroha.txt" "$fixtures/disc.bmp")

x11_own_home

x11_start "${3:-}"

# Waits up to $2 seconds until the main window's state is $1.
wait_state() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    [ "$(x11_wm_state "$X11_MAIN")" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Whether a restore goes wrong depends on the order in which the program and the window
# manager see what happens, so the test tries it in three fresh starts of the program.
for round in 1 2 3; do
  [ "$round" = 1 ] || x11_end_app
  x11_start_app "$build/app/veldrin"

  # The toolbar's grip is the double bar at its left.
  x11_double_click_widget Toolbar.Grip
  X11_TOOLBAR=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN") ||
    fail "the toolbar did not float"
  sleep 0.5

  xdotool windowminimize "$X11_MAIN"
  wait_state Iconic 5 || fail "the main window was not minimised"
  sleep 1
  x11_geometry "$X11_TOOLBAR"
  [ "$MAPPED" = no ] || fail "the floating toolbar stays on the screen while the window is minimised"

  xdotool windowactivate "$X11_MAIN"
  wait_state Normal 5 || fail "activated, the main window stays $(x11_wm_state "$X11_MAIN")"
  for i in $(seq 1 20); do
    state=$(x11_wm_state "$X11_MAIN")
    [ "$state" = Normal ] || fail "restored, the main window went $state again"
    sleep 0.1
  done
  x11_geometry "$X11_MAIN"
  [ "$MAPPED" = yes ] || fail "restored, the main window is not viewable"
  x11_geometry "$X11_TOOLBAR"
  [ "$MAPPED" = yes ] || fail "restored, the floating toolbar did not come back"
  echo "ok: minimised with the floating toolbar, which hid, and restored: the window stays" \
    "Normal for 2 s, the toolbar is back (start $round)"
done

# The commands through the floating toolbar.
x11_open_with_dialog 0 "$fixtures/iroha.txt"
x11_open_with_dialog 1 "$fixtures/disc.bmp"
x11_click_button 2
expected=$(printf 'Memo_Output\n%s' "$expected_block")
copied=$(x11_copy_output_until "$expected")
[ "$copied" = "$expected" ] || fail "after the restore, the window did not make the 3D text"
echo "ok: the floating toolbar's commands work after the restore"

# The input pane floats (double-click on its grip, at the left of the dock's second row),
# is activated and closed with the window manager's Alt+F4.
known=$(x11_windows_of "$X11_APP_PID")
x11_double_click_widget ToolWindow971.Grip
pane=$(x11_wait_new_window "$X11_APP_PID" "$known") || fail "the input pane did not float"
sleep 0.5
xdotool windowactivate --sync "$pane"
sleep 0.3
xdotool key --clearmodifiers alt+F4
x11_wait_gone "$pane" || fail "Alt+F4 left the floating pane on the screen"
x11_app_alive || fail "Alt+F4 on the floating pane ended the program"
xdotool windowminimize "$X11_MAIN"
wait_state Iconic 5 || fail "the main window was not minimised"
sleep 0.5
xdotool windowactivate "$X11_MAIN"
wait_state Normal 5 || fail "activated, the main window stays $(x11_wm_state "$X11_MAIN")"
sleep 1
# Shown again, the pane may come back in a new X window: only the main window and the
# toolbar may be on the screen.
shown=$(x11_windows_of "$X11_APP_PID")
[ "$shown" = "$known" ] || fail "the pane closed with Alt+F4 came back with the restored window"
x11_geometry "$X11_TOOLBAR"
[ "$MAPPED" = yes ] || fail "the floating toolbar did not come back after the pane was closed"
echo "ok: Alt+F4 closed the floating pane for good: it stays away after a minimise and restore"
