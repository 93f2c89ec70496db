#!/usr/bin/env bash
# The X primitives of the end-to-end tests, as xdotool and the X utilities give them: the
# windows of a process, waiting for one to come or go, moving the pointer, clicks, drags,
# where a window stands and its window manager state, and a drop of files from the tests'
# drag source. They act on the X server DISPLAY names (xserver.sh starts one). Needs nothing
# sourced before it.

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

# Waits until window $1 is no longer among the visible windows of the process $2 (the
# program's, X11_APP_PID, unless given).
x11_wait_gone() {
  local i pid="${2:-$X11_APP_PID}"
  for i in $(seq 1 200); do
    x11_windows_of "$pid" | grep -qx "$1" || return 0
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
