#!/usr/bin/env bash
# Driving Veldrin in the X server as a user would: starting and ending it, a home of its own,
# its toolbar buttons, its file dialogs, its views (clicked, copied), and where its widgets
# stand, which the program itself reports (VELDRIN_GEOMETRY_FILE, see app/GeometryReport.h).
# Needs exit.sh and xdo.sh sourced before it, and an X server (xserver.sh).
if ! declare -F x11_at_exit >/dev/null || ! declare -F x11_wait_new_window >/dev/null; then
  echo "veldrin.sh: source exit.sh and xdo.sh first" >&2
  return 1
fi

# Gives the program a home of its own (in $home), to see that it keeps no settings; it is
# removed when the shell exits.
x11_own_home() {
  home=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-home.XXXXXX")
  X11_HOME="$home"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config"
  x11_at_exit "rm -rf '$home'"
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
  [ -n "${X11_APP_PID:-}" ] || return 0
  kill "$X11_APP_PID" 2>/dev/null || true
  wait "$X11_APP_PID" 2>/dev/null || true
}

# Starts the program; sets X11_APP_PID, X11_MAIN (the main window), X11_GEOMETRY_FILE (where
# the program reports where its widgets stand) and X11_INPUT_VIEW and X11_OUTPUT_VIEW (the
# middle of the input view and of the output view in the main window, as (x y)). Now and then
# Qt's X11 plugin fails to open a display that Xvfb has only just made ready, and the program
# stops at once; it is then started again, up to three times. The program last started is
# ended when the shell exits.
x11_start_app() {
  local attempt
  if [ -z "${X11_REPORTS:-}" ]; then
    X11_REPORTS=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-geometry.XXXXXX")
    x11_at_exit "rm -rf '$X11_REPORTS'"
    # Before the folder goes and before the X server stops.
    x11_at_exit x11_end_app
  fi
  for attempt in 1 2 3; do
    X11_GEOMETRY_FILE=$(mktemp -u "$X11_REPORTS/app.XXXXXX")
    VELDRIN_GEOMETRY_FILE="$X11_GEOMETRY_FILE" "$@" >"${X11_APP_LOG:-/dev/null}" 2>&1 &
    X11_APP_PID=$!
    if X11_MAIN=$(x11_wait_new_window "$X11_APP_PID" ""); then
      sleep 0.3
      x11_widget Memo_InputText "$X11_MAIN" || return 1
      X11_INPUT_VIEW=("$MIDDLE_X" "$MIDDLE_Y")
      x11_widget Memo_Output "$X11_MAIN" || return 1
      X11_OUTPUT_VIEW=("$MIDDLE_X" "$MIDDLE_Y")
      return 0
    fi
    kill "$X11_APP_PID" 2>/dev/null || true
    wait "$X11_APP_PID" 2>/dev/null || true
    echo "the program did not start (attempt $attempt)" >&2
    sleep 1
  done
  return 1
}

# x11_widget NAME [WINDOW]: sets WIDGET_X, WIDGET_Y, WIDGET_WIDTH and WIDGET_HEIGHT to where
# the program's widget NAME (a name of the program's report: Memo_Output, ToolWindow971.Grip,
# …) stands in the client area of its window, MIDDLE_X and MIDDLE_Y to its middle there, and
# WIDGET_WINDOW to that window. The program
# writes its report after a change has been handled, so it waits, up to X11_WIDGET_WAIT
# seconds (5 unless set), until the report names the widget, and names it in window WINDOW
# when that is given.
x11_widget() {
  local i line=""
  for i in $(seq 1 $((${X11_WIDGET_WAIT:-5} * 20))); do
    line=$(awk -v name="$1" '$1 == name && NF == 6 { print $2, $3, $4, $5, $6 }' \
      "$X11_GEOMETRY_FILE" 2>/dev/null) || line=""
    if [ -n "$line" ]; then
      read -r WIDGET_X WIDGET_Y WIDGET_WIDTH WIDGET_HEIGHT WIDGET_WINDOW <<<"$line"
      MIDDLE_X=$((WIDGET_X + WIDGET_WIDTH / 2))
      MIDDLE_Y=$((WIDGET_Y + WIDGET_HEIGHT / 2))
      [ -z "${2:-}" ] || [ "$WIDGET_WINDOW" = "$2" ] && return 0
    fi
    sleep 0.05
  done
  if [ -z "$line" ]; then
    echo "the program does not say where $1 stands" >&2
  else
    echo "$1 stands in window $WIDGET_WINDOW, not $2" >&2
  fi
  return 1
}

# Clicks the middle of widget NAME with button $2 (1 unless given), in the window it stands
# in: the main window, or the floating bar that holds it.
x11_click_widget() {
  x11_widget "$1" || return 1
  x11_click "$WIDGET_WINDOW" "$MIDDLE_X" "$MIDDLE_Y" "${2:-1}"
}

# Double-clicks the middle of widget NAME (a bar's grip floats the bar) in its window.
x11_double_click_widget() {
  x11_widget "$1" || return 1
  x11_double_click "$WIDGET_WINDOW" "$MIDDLE_X" "$MIDDLE_Y"
}

# Clicks a toolbar button: 0 Load Text, 1 Load Height, 2 Make 3D Text; docked or floating,
# wherever the toolbar stands.
x11_click_button() {
  local buttons=(ToolbarButton_Text ToolbarButton_LoadHeight ToolbarButton_Make3D)
  x11_click_widget "${buttons[$1]}"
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
