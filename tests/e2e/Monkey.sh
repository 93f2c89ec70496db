#!/usr/bin/env bash
# Monkey test: Veldrin, built with AddressSanitizer and UBSan, under openbox in Xvfb, fed
# random clicks, double-clicks, drags and keys on its main window, its floating bars and
# its dialogs (file dialogs, the picture preview, message boxes) for a while; files of its
# folder dropped on the window and its bars from the tests' drag source (the named pipe and
# the icon fail with the error box; a web address beside them is refused); and the views'
# text saved through their context menus ("Save As…") under new names. It fails when
# the program crashes (ends by a signal or with a sanitizer's report) or stops answering
# (a clipboard request it holds gets no answer in 5 s; a window that stays minimised). The
# program closing normally (Alt+F4) is no failure: it is started again.
#
# The program runs in a fresh folder of its own (home, XDG folders, working folder) holding
# copies of the sample files and a named pipe. The file dialogs can delete, rename, move
# and make files; so the monkey never presses Delete, Shift+Delete, F2 or the menu key,
# right-clicks only on the text views, never drags in a dialog, never clicks a dialog's top
# strip (the folder buttons, "New Folder" among them) or its left quarter (the places), and
# types no Tab, Backspace or path in one, only names of files, so its dialogs stay in that
# folder. In a save dialog it types only names of its own (saved-1 and so on, which the
# dialog gives their extension). A file of the folder chosen there otherwise (clicked in
# the list) is replaced only when the dialog's question is answered yes; the folder's files
# are copies made for the run, and nothing outside it is written.
#
# Usage: Monkey.sh BUILD_DIR SOURCE_DIR [SECONDS [SEED]]
#   SECONDS: how long to drive it (else VELDRIN_MONKEY_SECONDS, else 180)
#   SEED: the random seed (else VELDRIN_MONKEY_SEED, else a fresh one); a run prints its
#   seed, and the same seed replays the same choices.
#   VELDRIN_MONKEY_TRACE=1 prints every action.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
seconds="${3:-${VELDRIN_MONKEY_SECONDS:-180}}"
seed="${4:-${VELDRIN_MONKEY_SEED:-$(($(date +%s%N) / 1000 % 1000000000))}}"
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done
X11_DRAG_SOURCE="$build/tests/veldrin-drag-source"
echo "monkey: seed $seed, $seconds s (replay with VELDRIN_MONKEY_SEED=$seed)"
RANDOM=$seed

# The program's own folder, removed at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-monkey.XXXXXX")
x11_at_exit 'rm -rf "$work"'
cp "$source_dir"/tests/fixtures/* "$work/"
mkfifo "$work/pipe"
mkdir -p "$work/.config" "$work/.cache" "$work/.local/share" "$work/.local/state" "$work/.logs"
mkdir -m 700 "$work/.run"
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_CACHE_HOME="$work/.cache" \
  XDG_DATA_HOME="$work/.local/share" XDG_STATE_HOME="$work/.local/state" \
  XDG_RUNTIME_DIR="$work/.run"
cd "$work"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp"

x11_start openbox
x11_geometry root
screen_w=$WIDTH
screen_h=$HEIGHT

runs=0
actions=0
recent=()
started=$(date +%s%N)
deadline=$((started + seconds * 1000000000))

# The seconds since $1 (a time from date +%s%N), with one decimal.
since() { awk -v ns=$(($(date +%s%N) - $1)) 'BEGIN { printf "%.1f", ns / 1e9 }'; }

# Ends the test: what the program wrote, the last actions, the seed to replay it.
die() {
  echo "FAILED: $* (run $runs, action $run_actions of the run, $actions in all)" >&2
  echo "-- the last actions:" >&2
  printf '  %s\n' "${recent[@]}" >&2
  echo "-- the program's standard error (last 80 lines):" >&2
  tail -n 80 "$X11_APP_LOG" >&2 || true
  echo "monkey: seed $seed; replay with VELDRIN_MONKEY_SEED=$seed" >&2
  exit 1
}

note() {
  [ -z "${VELDRIN_MONKEY_TRACE:-}" ] || echo "$actions: $*"
  recent+=("$*")
  [ ${#recent[@]} -le 15 ] || recent=("${recent[@]:1}")
}

sanitizer_report() {
  grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' \
    "$X11_APP_LOG"
}

# A clipboard request to the program, which holds the clipboard: no answer in 5 s means
# its event loop stands still.
probe() {
  local status=0
  timeout 5 xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 || status=$?
  [ "$status" != 124 ] || die "the program does not answer a clipboard request in 5 s"
  last_probe=$(date +%s%N)
}

start_run() {
  runs=$((runs + 1))
  run_actions=0
  run_started=$(date +%s%N)
  X11_APP_LOG="$work/.logs/run-$runs.log"
  x11_start_app "$build/app/veldrin" || die "the program did not start"
  main=$X11_MAIN
  pristine=yes # the layout as at start: the views where they start
  # Where the program says the views, the toolbar's buttons and the grips stand at start, in
  # the main window's client area.
  local name
  for name in Memo_InputText Memo_Output ToolbarButton_Text ToolbarButton_Make3D Toolbar.Grip \
    ToolWindow972.Grip; do
    x11_widget "$name" "$main" || die "the program does not say where $name stands"
    at_start[$name]="$WIDGET_X $WIDGET_Y $WIDGET_WIDTH $WIDGET_HEIGHT"
  done
  # The program takes the clipboard (the output view's text) and answers for it. Only a
  # request left unanswered is a failure. After xdotool has typed characters the keyboard
  # map lacks (it maps them to a spare key for the while), a newly started program now and
  # then takes no Ctrl+A and Ctrl+C, however long it is given; this happens with every
  # version of the program. The copy is then tried again, and failing that the run goes on
  # without the clipboard until an action of its own copies.
  local attempt status
  for attempt in 1 2 3; do
    status=0
    x11_copy_output >/dev/null 2>&1 || status=$?
    [ "$status" != 124 ] || die "the program does not answer a clipboard request at start"
    [ "$status" != 0 ] || break
    sleep 0.5
  done
  [ "$status" = 0 ] || echo "run $runs: the program took no clipboard at start (xclip status $status)"
  last_probe=$(date +%s%N)
}

end_run() {
  echo "run $runs: $run_actions actions in $(since "$run_started") s, $1"
}

# After each action: a program that ended normally (Alt+F4) is started again.
check_program() {
  if ! kill -0 "$X11_APP_PID" 2>/dev/null; then
    local status=0
    wait "$X11_APP_PID" 2>/dev/null || status=$?
    [ "$status" -le 128 ] || die "the program ended by signal $((status - 128))"
    sanitizer_report && die "a sanitizer reported an error"
    [ "$status" = 0 ] || die "the program ended with exit code $status"
    end_run "closed"
    start_run
    return
  fi
  sanitizer_report && die "a sanitizer reported an error"
  [ $(($(date +%s%N) - last_probe)) -lt 5000000000 ] || probe
}

# Keys for the main window and its bars, and for dialogs (no folder changes there).
main_keys=(a b z 1 space Return BackSpace Tab shift+Tab ctrl+Tab Escape Up Down Left Right
  Home End Prior Next shift+Left shift+Right shift+Down shift+End ctrl+a ctrl+c ctrl+v ctrl+x
  ctrl+z ctrl+y ctrl+Home ctrl+End Insert)
dialog_keys=(a d i p 1 space Return Return Escape Up Down Home End Left Right)
words=(abc "Veldrin 3D" "あいうえお" 12345 "line one" "x y z")
names=(iroha.txt disc.bmp icon.ico pipe missing.bmp)
# The names a save dialog gets.
saved_names=(saved-1 saved-2 saved-3)
# The program's own items at the bottom of each view's context menu, top to bottom; each
# opens a save dialog.
# shellcheck disable=SC2034 # read by name in save_from_menu
input_menu_items=("Save As…")
# shellcheck disable=SC2034
output_menu_items=("Save As…" "Export Image…")

# Keeps x and y on the screen (a bar may stand partly off it).
on_screen() {
  x=$((x < 0 ? 0 : x >= screen_w ? screen_w - 1 : x))
  y=$((y < 0 ? 0 : y >= screen_h ? screen_h - 1 : y))
}

# May a click at (x, y) on the screen land there? Not in a dialog's top strip or left
# quarter, whichever window it is aimed at.
clickable() {
  local w
  for w in "${others[@]}"; do
    x11_geometry "$w"
    if [ "$1" -ge "$X" ] && [ "$1" -lt $((X + WIDTH)) ] && [ "$2" -ge "$Y" ] &&
      [ "$2" -lt $((Y + HEIGHT)) ]; then
      [ "$2" -ge $((Y + 48)) ] && [ "$1" -ge $((X + WIDTH / 4)) ] || return 1
    fi
  done
  return 0
}

# Where the program's widgets stood at start_run, by name: "X Y WIDTH HEIGHT" in the main
# window's client area.
declare -A at_start=()

# Sets x and y to a point of the text view "X Y WIDTH HEIGHT" ($1, in the client area of the
# window whose geometry X, Y, WIDTH and HEIGHT hold) chosen by the random numbers $2 and $3:
# clear of its scroll bars.
spot_in() {
  local at=($1)
  x=$((X + at[0] + 2 + $2 % (at[2] > 24 ? at[2] - 22 : 1)))
  y=$((Y + at[1] + 2 + $3 % (at[3] > 24 ? at[3] - 22 : 1)))
}

# Sets x and y to a point of a text view in window $1 (whose geometry X, Y, WIDTH and HEIGHT
# hold), chosen by the random numbers $2, $3 and $4, and view to input or output: in the
# floating input pane, or in either view of the main window while the layout is as at
# start. Fails where no view is known to stand.
view_spot() {
  if [ "$(xdotool getwindowname "$1")" = ToolWindow971 ]; then
    x11_widget Memo_InputText "$1" 2>/dev/null || return 1
    spot_in "$WIDGET_X $WIDGET_Y $WIDGET_WIDTH $WIDGET_HEIGHT" "$2" "$3"
    view=input
  elif [ "$1" = "$main" ] && [ "$pristine" = yes ]; then
    if [ $(($4 % 2)) = 0 ]; then
      spot_in "${at_start[Memo_InputText]}" "$2" "$3"
      view=input
    else
      spot_in "${at_start[Memo_Output]}" "$2" "$3"
      view=output
    fi
  else
    return 1
  fi
  on_screen
}

# Drops files of the folder at (x, y) = ($1, $2) on the screen from the tests' drag source,
# chosen by the random numbers $3, $4 and $5: one or two of them (the named pipe, the icon
# and the saved files among them), now and then beside a web address, which has the drop
# refused. Half the drags come from a source that never takes the keyboard: the program
# stays active, and its floating bars stay on the screen to be dropped on.
drop_files() {
  local files=("$work"/*) urls=() options=()
  urls+=("file://${files[$3 % ${#files[@]}]}")
  [ $(($4 % 3)) != 0 ] || urls+=("file://${files[$4 % ${#files[@]}]}")
  [ $(($5 % 5)) != 0 ] || urls+=("https://example.org/iroha.txt")
  [ $(($5 % 2)) != 0 ] || options=(--no-activate)
  note "drop ${urls[*]#file://$work/} at $1,$2${options:+ (source not activated)}"
  x11_drop "$1" "$2" "${options[@]}" "${urls[@]}" >/dev/null
}

# Saves a view's text from its context menu, in window $1 (whose geometry X, Y, WIDTH and
# HEIGHT hold), chosen by the random numbers $2 to $6: a right-click on a view (where
# view_spot finds one), Up from the menu's end to one of the program's items, Return; in
# the save dialog, a name of the monkey's own and Return; a question whether to replace the
# file of that name is answered yes or no.
save_from_menu() {
  local known menu dialog box ups name answer
  view_spot "$1" "$2" "$3" "$4" || return 0
  local -n items="${view}_menu_items"
  ups=$((${#items[@]} - $5 % ${#items[@]}))
  name=${saved_names[$6 % ${#saved_names[@]}]}
  answer=$([ $(($6 % 2)) = 0 ] && echo y || echo n)
  note "right-click the $view view at $x,$y, ${items[${#items[@]} - ups]}, save as $name ($answer)"
  known=$(x11_windows_of "$X11_APP_PID")
  x11_click screen "$x" "$y" 3
  menu=$(x11_wait_new_window "$X11_APP_PID" "$known" 2 2>/dev/null) || return 0
  local i
  for i in $(seq 1 "$ups"); do xdotool key --clearmodifiers Up; done
  xdotool key --clearmodifiers Return
  x11_wait_gone "$menu" || return 0
  dialog=$(x11_wait_new_window "$X11_APP_PID" "$known" 5 2>/dev/null) || return 0
  [ "$(xdotool getwindowname "$dialog")" = "Save As" ] || return 0
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$name"
  xdotool key --clearmodifiers Return
  box=$(x11_wait_new_window "$X11_APP_PID" "$known"$'\n'"$dialog" 1 2>/dev/null) || return 0
  xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers "$answer"
}

# One random action. Every action draws the same random numbers, so a seed gives the same
# sequence of choices.
act() {
  local r_kind=$((RANDOM % 100)) r_win=$RANDOM r_x=$RANDOM r_y=$RANDOM r_x2=$RANDOM
  local r_y2=$RANDOM r_key=$RANDOM
  local w title main_shown=no bars=() toolbar="" target x y x2 y2 key view
  # The program's report is looked up while the bars come and go: a second's wait at most.
  local X11_WIDGET_WAIT=1
  others=()
  for w in $(x11_windows_of "$X11_APP_PID"); do
    if [ "$w" = "$main" ]; then
      main_shown=yes
      continue
    fi
    title=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    case "$title" in
      Toolbar)
        bars+=("$w")
        toolbar=$w
        ;;
      ToolWindow971 | ToolWindow972) bars+=("$w") ;;
      *) others+=("$w") ;;
    esac
  done
  run_actions=$((run_actions + 1))
  actions=$((actions + 1))

  if [ ${#others[@]} -gt 0 ]; then
    # A dialog, a message box, a preview or a menu: clicks in its safe part, and keys.
    target=${others[r_win % ${#others[@]}]}
    x11_geometry "$target"
    x=$((X + WIDTH / 4 + r_x % (WIDTH - WIDTH / 4)))
    y=$((Y + 48 + r_y % (HEIGHT > 48 ? HEIGHT - 48 : 1)))
    on_screen
    if [ "$r_kind" -lt 55 ] && [ "$HEIGHT" -gt 48 ] && clickable "$x" "$y"; then
      if [ "$r_kind" -lt 45 ]; then
        note "click $x,$y on $(xdotool getwindowname "$target")"
        x11_click screen "$x" "$y"
      else
        note "double-click $x,$y on $(xdotool getwindowname "$target")"
        x11_double_click screen "$x" "$y"
      fi
    elif [ "$r_kind" -lt 90 ]; then
      key=${dialog_keys[r_key % ${#dialog_keys[@]}]}
      note "key $key in a dialog"
      xdotool key --clearmodifiers "$key"
    else
      key=${names[r_key % ${#names[@]}]}
      [ "$(xdotool getwindowname "$target")" != "Save As" ] ||
        key=${saved_names[r_key % ${#saved_names[@]}]}
      note "type $key and Return in a dialog"
      xdotool type --delay 5 "$key"
      xdotool key Return
    fi
    return
  fi

  if [ "$main_shown" = no ]; then
    note "activate the main window"
    xdotool windowactivate "$main" 2>/dev/null || true
    sleep 0.5
    return
  fi

  # The main window or one of its floating bars.
  local n=$((1 + ${#bars[@]}))
  target=$main
  [ $((r_win % n)) = 0 ] || target=${bars[r_win % n - 1]}
  x11_geometry "$target"
  x=$((X + r_x % WIDTH))
  y=$((Y + r_y % HEIGHT))
  on_screen
  if [ "$r_kind" -lt 30 ]; then
    # A third of the clicks go to the toolbar's buttons: on the floating toolbar, or where
    # they stand docked at start.
    if [ $((r_key % 3)) = 0 ]; then
      if [ -n "$toolbar" ]; then
        # Below its caption, inside its edge.
        target=$toolbar
        x11_geometry "$toolbar"
        x11_widget Toolbar.Caption "$toolbar" 2>/dev/null || return 0
        local top=$((WIDGET_Y + WIDGET_HEIGHT))
        x=$((X + WIDGET_X + r_x % WIDGET_WIDTH))
        y=$((Y + top + r_y % (HEIGHT - top - WIDGET_X > 0 ? HEIGHT - top - WIDGET_X : 1)))
      else
        local first=(${at_start[ToolbarButton_Text]}) last=(${at_start[ToolbarButton_Make3D]})
        x11_geometry "$main"
        x=$((X + first[0] + r_x % (last[0] + last[2] - first[0])))
        y=$((Y + first[1] + r_y % first[3]))
      fi
      on_screen
    fi
    clickable "$x" "$y" || return 0
    [ "$target" = "$main" ] || pristine=no # a floating bar's close box may close it
    note "click $x,$y"
    x11_click screen "$x" "$y"
  elif [ "$r_kind" -lt 38 ]; then
    clickable "$x" "$y" || return 0
    pristine=no
    note "double-click $x,$y"
    x11_double_click screen "$x" "$y"
  elif [ "$r_kind" -lt 52 ]; then
    # From a grip, a caption or anywhere, to anywhere on the screen.
    if [ "$target" = "$main" ]; then
      local grip=()
      case $((r_key % 3)) in
        0) grip=(${at_start[Toolbar.Grip]}) ;;
        1) grip=(${at_start[ToolWindow972.Grip]}) ;;
      esac
      [ ${#grip[@]} = 0 ] || x=$((X + grip[0] + r_key % grip[2]))
    elif [ $((r_key % 2)) = 0 ]; then
      # On the bar's caption.
      if x11_widget "$(xdotool getwindowname "$target").Caption" "$target" 2>/dev/null; then
        y=$((Y + WIDGET_Y + r_key % WIDGET_HEIGHT))
      fi
    fi
    on_screen
    x2=$((r_x2 % screen_w))
    y2=$((r_y2 % screen_h))
    pristine=no
    note "drag $x,$y to $x2,$y2"
    x11_drag "$x" "$y" "$x2" "$y2"
  elif [ "$r_kind" -lt 56 ]; then
    # Right-clicks only on a text view.
    view_spot "$target" "$r_x" "$r_y" "$r_key" || return 0
    note "right-click $x,$y"
    x11_click screen "$x" "$y" 3
  elif [ "$r_kind" -lt 83 ]; then
    key=${main_keys[r_key % ${#main_keys[@]}]}
    note "key $key"
    xdotool key --clearmodifiers "$key"
  elif [ "$r_kind" -lt 87 ]; then
    drop_files "$x" "$y" "$r_x2" "$r_y2" "$r_key"
  elif [ "$r_kind" -lt 90 ]; then
    save_from_menu "$target" "$r_x" "$r_y" "$r_key" "$r_x2" "$r_y2"
  elif [ "$r_kind" -lt 97 ]; then
    key=${words[r_key % ${#words[@]}]}
    note "type $key"
    xdotool type --delay 5 "$key"
  elif [ "$r_kind" -lt 99 ]; then
    note "minimise and restore the main window"
    xdotool windowminimize "$main"
    sleep 0.5
    xdotool windowactivate "$main" 2>/dev/null || true
    local i
    for i in $(seq 1 50); do
      [ "$(x11_wm_state "$main")" = Normal ] && break
      sleep 0.1
    done
    sleep 1
    local state
    state="$(x11_wm_state "$main")"
    [ "$state" = Normal ] || die "the main window did not come back (WM_STATE ${state:-none};" \
      "$(xwininfo -id "$main" 2>&1 | awk '/Map State:/ {print "map state " $3}');" \
      "$(xprop -id "$main" _NET_WM_STATE 2>&1))"
  else
    note "Alt+F4"
    xdotool key --clearmodifiers alt+F4
    sleep 0.5
  fi
}

start_run
while [ "$(date +%s%N)" -lt "$deadline" ]; do
  # A window that went away meanwhile fails an action; the next one goes on.
  act || true
  sleep 0.1
  check_program
done
probe
end_run "stopped at the time limit"
x11_end_app
echo "monkey: $runs runs, $actions actions in $(since "$started") s, no crash, always answered (seed $seed)"
