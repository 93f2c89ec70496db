#!/usr/bin/env bash
# Veldrin read by a screen reader: on a session bus of its own with the accessibility bus
# (at-spi2-core) and the switch a screen reader turns on, the window is read through AT-SPI.
# Every control has a fitting role and a name; the height map's view tells the size of the
# map loaded through "Load Height"; a floating pane's close button, pressed through AT-SPI,
# closes the pane.
# Usage: AccessibilityEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
if [ -z "${VELDRIN_OWN_SESSION_BUS:-}" ]; then
  # dbus-daemon says it cannot raise its file limit where that is not allowed; harmless.
  exec env VELDRIN_OWN_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@" \
    2> >(grep -v 'Failed to set fd limit' >&2)
fi
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done
read_atspi() { /usr/bin/python3 "$source_dir/tests/e2e/ReadAtSpi.py" "$@"; }

fixtures="$source_dir/tests/fixtures"
x11_own_home
x11_start "${3:-}"

# What a screen reader does when it starts: the accessibility bus, told that it is wanted.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null || fail "no accessibility bus"

x11_start_app "$build/app/veldrin"
caption=$(xdotool getwindowname "$X11_MAIN")
read_atspi tree "$caption" || fail "a control without a fitting role or a name"
x11_ok "every control of the window has a fitting role and a name"

# The map's size from its header: width and height, 32-bit little-endian at 18 and 22.
size=($(od -An -t d4 -j 18 -N 8 "$fixtures/disc.bmp"))
x11_open_with_dialog 1 "$fixtures/disc.bmp"
read_atspi image "${size[0]} by ${size[1]#-} pixels" || fail "the height map's view is not described"
x11_ok "the height map's view is an image of ${size[0]} by ${size[1]#-} pixels"

# The input pane floats (double-click on its grip) and is closed through AT-SPI.
known=$(x11_windows_of "$X11_APP_PID")
x11_double_click_widget ToolWindow971.Grip
pane=$(x11_wait_new_window "$X11_APP_PID" "$known") || fail "the input pane did not float"
sleep 0.5
read_atspi close ToolWindow971 || fail "the floating pane's close button cannot be pressed"
x11_wait_gone "$pane" || fail "pressed through AT-SPI, the close button left the pane"
x11_app_alive || fail "the program ended"
x11_ok "the floating pane's close button, pressed through AT-SPI, closed it"
x11_end
