#!/usr/bin/env bash
# Helpers for driving Veldrin in a real X server (Xvfb) with xdotool, as a user would.
# Sourced by the end-to-end test and the screenshot script.

# Starts Xvfb on a display it picks itself (so that runs side by side never meet) and
# exports DISPLAY; stops it when the shell exits.
x11_start() {
  local fifo n=""
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/veldrin-xvfb.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  X11_XVFB_PID=$!
  trap 'x11_stop' EXIT
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "no X server on $DISPLAY" >&2
  return 1
}

# Ends a test with a message.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Gives the program a home of its own (in $home), to see that it keeps no settings.
x11_own_home() {
  home=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-home.XXXXXX")
  export HOME="$home" XDG_CONFIG_HOME="$home/.config"
}

x11_stop() {
  [ -n "${X11_APP_PID:-}" ] && kill "$X11_APP_PID" 2>/dev/null
  [ -n "${X11_XVFB_PID:-}" ] && kill "$X11_XVFB_PID" 2>/dev/null
  wait 2>/dev/null || true
}

# The visible top-level windows of a process, one id a line.
x11_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort; }

# Waits until the process shows a visible window that is not in the list $2 (ids, one a
# line); prints its id.
x11_wait_new_window() {
  local pid="$1" known="$2" i w
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || {
      echo "the program ended" >&2
      return 1
    }
    for w in $(x11_windows_of "$pid"); do
      if ! grep -qx "$w" <<<"$known"; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.05
  done
  echo "no new window appeared" >&2
  return 1
}

# Waits until window $1 is no longer visible.
x11_wait_gone() {
  local i
  for i in $(seq 1 200); do
    xdotool search --onlyvisible --pid "$X11_APP_PID" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  echo "window $1 did not close" >&2
  return 1
}

# Clicks at (x, y) inside window $1.
x11_click() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Starts the program; sets X11_APP_PID and X11_MAIN (the main window). Now and then Qt's
# X11 plugin fails to open a display that Xvfb has only just made ready, and the program
# stops at once; it is then started again, up to three times.
x11_start_app() {
  local attempt
  for attempt in 1 2 3; do
    "$@" >"${X11_APP_LOG:-/dev/null}" 2>&1 &
    X11_APP_PID=$!
    if X11_MAIN=$(x11_wait_new_window "$X11_APP_PID" ""); then
      sleep 0.3
      return 0
    fi
    kill "$X11_APP_PID" 2>/dev/null || true
    wait "$X11_APP_PID" 2>/dev/null || true
    echo "the program did not start (attempt $attempt)" >&2
    sleep 1
  done
  return 1
}

# Clicks a toolbar button of the main window: 0 Load Text, 1 Load Height, 2 Make 3D Text.
# The toolbar stands at the top left of the dock: 2-pixel frame, 9-pixel grip, then
# buttons of 96 x 24.
x11_click_button() {
  x11_click "$X11_MAIN" $((2 + 9 + 96 * $1 + 48)) $((2 + 12))
}

# Clicks a toolbar button that opens a file dialog, types the path, presses Return.
x11_open_with_dialog() {
  local button="$1" path="$2" known dialog
  known=$(x11_windows_of "$X11_APP_PID")
  x11_click_button "$button"
  dialog=$(x11_wait_new_window "$X11_APP_PID" "$known")
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool type --delay 5 "$path"
  xdotool key Return
  x11_wait_gone "$dialog"
}

# Selects the whole output view and copies it; prints the clipboard.
x11_copy_output() {
  x11_click "$X11_MAIN" 300 $((268 + 60))
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard
}

# Copies the output view until it reads $1 (the program may still be busy with the
# command before); prints what was copied last.
x11_copy_output_until() {
  local copied i
  for i in $(seq 1 20); do
    copied=$(x11_copy_output)
    [ "$copied" = "$1" ] && break
    sleep 0.5
  done
  printf '%s' "$copied"
}
