#!/usr/bin/env bash
# Helpers for driving Veldrin in a real X server (Xvfb) with xdotool, as a user would.
# Sourced by the end-to-end tests, the monkey test and the screenshot script.

# x11_start [openbox]: starts Xvfb on a display it picks itself (so that runs side by side
# never meet) and exports DISPLAY, then the window manager when asked; stops both when the
# shell exits. The screen is 1280 x 1024 unless X11_SCREEN says otherwise (as
# "2600x2000x24"); X11_DPI sets the dots per inch it reports.
x11_start() {
  local fifo n=""
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/veldrin-xvfb.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${X11_SCREEN:-1280x1024x24}" ${X11_DPI:+-dpi "$X11_DPI"} \
    -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  X11_XVFB_PID=$!
  trap 'x11_stop' EXIT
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

# Ends a test with a message.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Notes a failed check and goes on with the next; x11_end then fails the test.
X11_FAILED=0
x11_flunk() {
  echo "FAILED: $*" >&2
  X11_FAILED=$((X11_FAILED + 1))
}
# Says "ok: MESSAGE" when no check failed since the last time it was called.
x11_ok() {
  [ "$X11_FAILED" = "${X11_OK_FAILED:-0}" ] && echo "ok: $*"
  X11_OK_FAILED=$X11_FAILED
}
x11_end() {
  [ "$X11_FAILED" = 0 ] || fail "$X11_FAILED check(s) failed"
}

# Gives the program a home of its own (in $home), to see that it keeps no settings; it is
# removed when the shell exits.
x11_own_home() {
  home=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-home.XXXXXX")
  X11_HOME="$home"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config"
}

x11_stop() {
  local pid
  for pid in "${X11_APP_PID:-}" "${X11_WM_PID:-}" "${X11_XVFB_PID:-}"; do
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "${X11_WM_HOME:-}" "${X11_HOME:-}"
}

# Runs xdotool with the arguments. Now and then a connection to the X server fails at once
# when many are made in a row: xdotool then says "Can't open display" and has done nothing,
# and is started again, up to five times. Other errors are its own.
x11_xdotool() {
  local attempt err status
  for attempt in 1 2 3 4 5; do
    status=0
    { err=$(xdotool "$@" 2>&1 1>&3 3>&-); } 3>&1 || status=$?
    case "$status:$err" in
      0:*) break ;;
      *"Can't open display"*) sleep 0.1 ;;
      *) break ;;
    esac
  done
  [ -z "$err" ] || printf '%s\n' "$err" >&2
  return "$status"
}

# The visible top-level windows of a process, one id a line.
x11_windows_of() { x11_xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort; }

# Waits until the process $1 shows a visible window that is not in the list $2 (ids, one a
# line), for up to $3 seconds (10 unless given); prints its id.
x11_wait_new_window() {
  local pid="$1" known="$2" w
  local deadline=$(($(date +%s%N) + ${3:-10} * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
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
    x11_windows_of "$X11_APP_PID" | grep -qx "$1" || return 0
    sleep 0.05
  done
  echo "window $1 did not close" >&2
  return 1
}

# Moves the pointer to (x, y) inside window $1, or on the screen when $1 is "screen", and
# waits until it is there. xdotool waits in vain (15 s) when the pointer is there already,
# so it first goes a pixel aside.
x11_point() {
  local window=()
  [ "$1" = screen ] || window=(--window "$1")
  x11_xdotool mousemove "${window[@]}" $(($2 + 1)) "$3" mousemove --sync "${window[@]}" "$2" "$3"
}

# Clicks at (x, y) inside window $1 with button $4 (1 unless given).
x11_click() {
  x11_point "$1" "$2" "$3"
  x11_xdotool click "${4:-1}"
}

# Double-clicks at (x, y) inside window $1.
x11_double_click() {
  x11_point "$1" "$2" "$3"
  x11_xdotool click --repeat 2 --delay 80 1
}

# Sets X, Y, WIDTH and HEIGHT to where window $1's own area (inside any frame the window
# manager gives it) stands on the screen, and MAPPED to yes when it is viewable; "root" is
# the whole screen. A failed look (the connection failed at once, see x11_xdotool) is tried
# again; a window that is gone fails, and leaves them as they were.
x11_geometry() {
  local which=(-id "$1") info="" attempt
  [ "$1" = root ] && which=(-root)
  for attempt in 1 2 3 4 5; do
    info=$(xwininfo "${which[@]}" 2>&1) && break
    case "$info" in
      *"unable to open display"*) sleep 0.1 ;;
      *)
        printf '%s\n' "$info" >&2
        return 1
        ;;
    esac
  done
  eval "$(awk '
    /Absolute upper-left X:/ { print "X=" $4 }
    /Absolute upper-left Y:/ { print "Y=" $4 }
    /^  Width:/ { print "WIDTH=" $2 }
    /^  Height:/ { print "HEIGHT=" $2 }
    /Map State:/ { print "MAPPED=" ($3 == "IsViewable" ? "yes" : "no") }' <<<"$info")"
}

# The window manager's state of window $1: Normal, Iconic or Withdrawn (none when there is
# no window manager).
x11_wm_state() {
  xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }'
}

# Presses the left button at (x1, y1) on the screen, moves in steps to (x2, y2), releases.
x11_drag() {
  local x1="$1" y1="$2" x2="$3" y2="$4" i
  x11_point screen "$x1" "$y1"
  sleep 0.2
  x11_xdotool mousedown 1
  sleep 0.1
  for i in 1 2 3 4 5 6 7 8; do
    x11_point screen $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
    sleep 0.05
  done
  sleep 0.1
  x11_xdotool mouseup 1
  sleep 0.3
}

# True while the program runs; when it has ended, says how.
x11_app_alive() {
  kill -0 "$X11_APP_PID" 2>/dev/null && return 0
  local status=0
  wait "$X11_APP_PID" 2>/dev/null || status=$?
  if [ "$status" -gt 128 ]; then
    echo "the program ended by signal $((status - 128))" >&2
  else
    echo "the program ended with exit code $status" >&2
  fi
  return 1
}

# Ends the program.
x11_end_app() {
  kill "$X11_APP_PID" 2>/dev/null || true
  wait "$X11_APP_PID" 2>/dev/null || true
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

# Clicks a toolbar button: 0 Load Text, 1 Load Height, 2 Make 3D Text. Docked, the toolbar
# stands at the top left of the main window's dock: 2-pixel frame, 9-pixel grip, then
# buttons of 96 x 24. When X11_TOOLBAR names the floating toolbar's window, the buttons are
# there, in a row inside its 3-pixel edge under its 13-pixel caption.
x11_click_button() {
  if [ -n "${X11_TOOLBAR:-}" ]; then
    x11_click "$X11_TOOLBAR" $((3 + 96 * $1 + 48)) $((3 + 13 + 12))
  else
    x11_click "$X11_MAIN" $((2 + 9 + 96 * $1 + 48)) $((2 + 12))
  fi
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

# Where the views are in the main window at start: the input view in the first pane, the
# output view below the dock.
X11_INPUT_VIEW=(100 120)
X11_OUTPUT_VIEW=(300 $((268 + 60)))

# Clicks at (x, y) of the main window, selects the whole view there and copies it; prints
# the clipboard.
x11_copy_view() {
  x11_click "$X11_MAIN" "$1" "$2"
  x11_xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  timeout 5 xclip -o -selection clipboard
}

# Selects the whole output view and copies it; prints the clipboard.
x11_copy_output() { x11_copy_view "${X11_OUTPUT_VIEW[@]}"; }

# What "Make 3D Text" appends for text file $2 and height map $3, as veldrin-probe of build
# $1 makes it, in UTF-8 with LF line breaks as the clipboard has it.
x11_expected_block() {
  "$1/tools/veldrin-probe" --height "$3" --text "$2" | iconv -f CP932 -t UTF-8 | tr -d '\r'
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

# x11_drop X Y URL...: drops the URLs at (X, Y) on the screen as from a file manager. The
# tests' drag source (X11_DRAG_SOURCE, which carries them as a URL list and as plain text)
# shows a window at the screen's bottom right, the left button is pressed on it and the
# pointer moved in steps to (X, Y), where it goes on moving a little until the target has
# had the time to answer (a drop lands only where the last answer took it), then the
# button is released. Prints what the source was told: "copy" (or "move", "link") when the
# target took the drop, "ignored" when it refused it. "--text TEXT" instead of the URLs
# drags plain text alone.
x11_drop() {
  local x="$1" y="$2" out pid window attempt i line="" from_x from_y
  shift 2
  out=$(mktemp "${TMPDIR:-/tmp}/veldrin-drag.XXXXXX")
  x11_geometry root
  for attempt in 1 2 3; do
    "$X11_DRAG_SOURCE" --at "$((WIDTH - 200)),$((HEIGHT - 160))" "$@" >"$out" 2>/dev/null &
    pid=$!
    window=$(x11_wait_new_window "$pid" "" 2>/dev/null) && break
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    window=""
    sleep 1
  done
  if [ -z "$window" ]; then
    rm -f "$out"
    echo "the drag source did not start" >&2
    return 1
  fi
  x11_xdotool windowraise "$window" 2>/dev/null || true
  x11_geometry "$window"
  from_x=$((X + WIDTH / 2))
  from_y=$((Y + HEIGHT / 2))
  x11_point screen "$from_x" "$from_y"
  sleep 0.2
  x11_xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    x11_point screen $((from_x + (x - from_x) * i / 8)) $((from_y + (y - from_y) * i / 8))
    sleep 0.05
  done
  for i in 1 2 3 4 5 6; do
    x11_point screen $((x + i % 2)) "$y"
    sleep 0.1
  done
  x11_xdotool mouseup 1
  for i in $(seq 1 100); do
    line=$(grep -m1 '^drop: ' "$out" || true)
    [ -z "$line" ] || break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$out"
  if [ -z "$line" ]; then
    echo "the drag did not end" >&2
    return 1
  fi
  echo "${line#drop: }"
}
