#!/usr/bin/env bash
# An X server of its own (Xvfb) for a test or a script, and the openbox window manager on it
# when asked: started, and stopped when the shell exits. Needs exit.sh sourced before it.
declare -F x11_at_exit >/dev/null || {
  echo "xserver.sh: source exit.sh first" >&2
  return 1
}

# x11_start [openbox]: starts Xvfb on a display it picks itself (so that runs side by side
# never meet) and exports DISPLAY, then the window manager when asked; both are stopped when
# the shell exits (x11_stop, added to the EXIT trap: a trap of the caller's own, set before,
# stays and runs after it). The screen is 1280 x 1024 unless X11_SCREEN says otherwise (as
# "2600x2000x24"); X11_DPI sets the dots per inch it reports.
x11_start() {
  local fifo n=""
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/veldrin-xvfb.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${X11_SCREEN:-1280x1024x24}" ${X11_DPI:+-dpi "$X11_DPI"} \
    -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  X11_XVFB_PID=$!
  x11_at_exit x11_stop
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
  # This X server comes without a D-Bus session bus, so no desktop portal can answer here.
  # Qt 6.8's X11 platform still asks the portal for its version at start, and the watcher of
  # that call, left unanswered, is never freed: LeakSanitizer reports it (344 bytes in 4
  # blocks, allocated under QGenericUnixServices::QGenericUnixServices) whenever a program
  # ends. Qt's switch for its portal use leaves the question unasked.
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export QT_NO_XDG_DESKTOP_PORTAL=1
  local i
  for i in $(seq 1 100); do
    if xdotool getmouselocation >/dev/null 2>&1; then
      [ "${1:-}" = openbox ] && x11_start_wm
      return 0
    fi
    sleep 0.1
  done
  echo "no X server on $DISPLAY" >&2
  return 1
}

# Starts openbox on the display, with a home of its own (it keeps a log there), and waits
# until it manages windows. Windows then get a frame and may be placed otherwise, so the
# tests take positions from the windows' real geometry. Like the program, openbox now and
# then fails to open a display that has only just been made ready; it is then started
# again, up to three times.
x11_start_wm() {
  X11_WM_HOME=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-wm.XXXXXX")
  local attempt i
  for attempt in 1 2 3; do
    HOME="$X11_WM_HOME" XDG_CONFIG_HOME="$X11_WM_HOME/.config" \
      XDG_CACHE_HOME="$X11_WM_HOME/.cache" openbox --sm-disable >"$X11_WM_HOME/log" 2>&1 &
    X11_WM_PID=$!
    for i in $(seq 1 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$X11_WM_PID" 2>/dev/null || break
      sleep 0.1
    done
    echo "openbox did not start (attempt $attempt): $(cat "$X11_WM_HOME/log")" >&2
    kill "$X11_WM_PID" 2>/dev/null || true
    wait "$X11_WM_PID" 2>/dev/null || true
    sleep 1
  done
  return 1
}

# Stops the window manager and the X server, and waits for them (for them only: what else
# the shell runs is its own business).
x11_stop() {
  local pid
  for pid in "${X11_WM_PID:-}" "${X11_XVFB_PID:-}"; do
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  done
  for pid in "${X11_WM_PID:-}" "${X11_XVFB_PID:-}"; do
    [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  done
  rm -rf "${X11_WM_HOME:-}"
  X11_WM_PID="" X11_XVFB_PID="" X11_WM_HOME=""
}
