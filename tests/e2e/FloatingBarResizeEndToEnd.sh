#!/usr/bin/env bash
# Veldrin in a real X server, floating bars resized with the mouse as a user resizes them:
# the second pane and the toolbar float (double-click on the grip, some of them after a
# move along the dock), then an edge or a corner is dragged at once. The edges dragged move,
# the others stay where they were: the bar does not jump elsewhere on the screen, even when
# the window manager has not yet told the program where it put the bar's new window.
# Usage: FloatingBarResizeEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done

x11_own_home

x11_start "${3:-}"

# The program's name of each bar.
declare -A bar_names=([toolbar]=Toolbar [pane]=ToolWindow972)

# Moves the bar $1 along the dock: its grip dragged 40 pixels to the right. The toolbar then
# stands 40 pixels further right; the pane only 2, at the dock's right end. Waits until the
# program says the bar has moved.
move_along_dock() {
  local name=${bar_names[$1]} before i
  x11_widget "$name" "$X11_MAIN"
  before=$WIDGET_X
  x11_widget "$name.Grip" "$X11_MAIN"
  x11_drag $((client_x + MIDDLE_X)) $((client_y + MIDDLE_Y)) \
    $((client_x + MIDDLE_X + 40)) $((client_y + MIDDLE_Y))
  for i in $(seq 1 50); do
    x11_widget "$name" "$X11_MAIN"
    [ "$WIDGET_X" = "$before" ] || return 0
    sleep 0.1
  done
  fail "$case: the $1 did not move along the dock"
}

# Where an edge or a corner of a floating bar (X, Y, WIDTH, HEIGHT as x11_geometry sets
# them) is pressed: a pixel into its 3-pixel edge, halfway along the edge; a corner a pixel
# in on both edges.
press_point() {
  local x=$((WIDTH / 2)) y=$((HEIGHT / 2))
  case "$1" in *left*) x=1 ;; *right*) x=$((WIDTH - 2)) ;; esac
  case "$1" in top*) y=1 ;; bottom*) y=$((HEIGHT - 2)) ;; esac
  echo "$((X + x)) $((Y + y))"
}

# Waits until window $1 has stood still for a tenth of a second (the window manager may
# still be placing it); sets X, Y, WIDTH and HEIGHT as x11_geometry does.
wait_still() {
  local i last="" now
  for i in $(seq 1 50); do
    x11_geometry "$1"
    now="$MAPPED $X $Y $WIDTH $HEIGHT"
    [ "$now" = "$last" ] && [ "$MAPPED" = yes ] && return 0
    last=$now
    sleep 0.1
  done
  echo "window $1 did not stand still: $now" >&2
  return 1
}

# Whether $1 and $2 are at most a pixel apart.
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }

# Waits up to 2 seconds until window $1 has its left, top, right and bottom edges at $2 $3
# $4 $5, or a pixel off; sets X, Y, WIDTH and HEIGHT to where it stands last.
wait_edges() {
  local i
  for i in $(seq 1 20); do
    x11_geometry "$1"
    near "$X" "$2" && near "$Y" "$3" && near $((X + WIDTH)) "$4" && near $((Y + HEIGHT)) "$5" &&
      return 0
    sleep 0.1
  done
  return 1
}

# Each case: the bar, whether it is moved along the dock before it floats, the edges (or
# corner) dragged, how far (right and down), and the bar's floating size after the drag.
# The pane floats at 313 x 255 and takes the dragged size. The toolbar floats at 294 x 43,
# its three 96 x 24 buttons in a row, and takes the button rows that fit what was dragged:
# two buttons a row (198 x 67) or one (102 x 91). Whether the window manager has told a
# bar that has just floated where it stands before the press is a matter of chance, so
# there are many cases, each with a bar floated anew.
cases=(
  "pane yes right 40 0 353 255"
  "pane no left 30 0 283 255"
  "pane yes bottom 0 -50 313 205"
  "pane no top 0 -30 313 285"
  "pane yes topleft 50 40 263 215"
  "pane no topright 40 -30 353 285"
  "pane yes bottomleft -40 30 353 285"
  "pane no bottomright -60 -50 253 205"
  "toolbar yes right -150 0 102 91"
  "toolbar no right -60 0 198 67"
  "toolbar yes left 60 0 198 67"
  "toolbar no left 150 0 102 91"
  "toolbar yes bottom 0 30 198 67"
  "toolbar no bottom 0 60 102 91"
  "toolbar yes top 0 -60 102 91"
  "toolbar no top 0 -30 198 67"
)

started=no
for case in "${cases[@]}"; do
  read -r bar moved edges dx dy want_width want_height <<<"$case"
  [ "$started" = no ] || x11_end_app
  started=yes
  x11_start_app "$build/app/veldrin"
  x11_geometry "$X11_MAIN"
  client_x=$X
  client_y=$Y

  [ "$moved" = no ] || move_along_dock "$bar"
  x11_double_click_widget "${bar_names[$bar]}.Grip"
  bar_window=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN") ||
    fail "$case: the $bar did not float"
  wait_still "$bar_window" || fail "$case: the floating $bar was not placed"
  # Floating where it was docked, inside the main window: well away from the screen's top
  # left, so that a jump there shows.
  [ "$X" -ge "$client_x" ] && [ "$Y" -ge "$client_y" ] ||
    fail "$case: the $bar floats at $X,$Y, not inside the main window at $client_x,$client_y"
  left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))

  # Where the bar should stand: the edges opposite those dragged stay.
  want_left=$left want_top=$top
  case "$edges" in *left*) want_left=$((right - want_width)) ;; esac
  case "$edges" in top*) want_top=$((bottom - want_height)) ;; esac
  want_right=$((want_left + want_width)) want_bottom=$((want_top + want_height))

  read -r press_x press_y <<<"$(press_point "$edges")"
  x11_drag "$press_x" "$press_y" $((press_x + dx)) $((press_y + dy))
  if ! wait_edges "$bar_window" "$want_left" "$want_top" "$want_right" "$want_bottom"; then
    x11_flunk "$case: the $bar went from $left,$top $((right - left)) x $((bottom - top))" \
      "to $X,$Y $WIDTH x $HEIGHT, not $want_left,$want_top $want_width x $want_height"
    for edge in left top right bottom; do
      case $edge in
        left) was=$left want=$want_left now=$X ;;
        top) was=$top want=$want_top now=$Y ;;
        right) was=$right want=$want_right now=$((X + WIDTH)) ;;
        bottom) was=$bottom want=$want_bottom now=$((Y + HEIGHT)) ;;
      esac
      near "$now" "$want" || echo "  its $edge edge went from $was to $now, not $want" >&2
    done
  fi
  x11_ok "$case: the $bar stands at $X,$Y, $WIDTH x $HEIGHT"
done
x11_end
