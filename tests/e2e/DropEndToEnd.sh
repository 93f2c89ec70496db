#!/usr/bin/env bash
# Veldrin in a real X server, given files dragged from another program as from a file
# manager (the tests' drag source, which carries a URL list and the same URLs as plain
# text), dropped with the mouse through xdotool:
# - a drag of a web address, or of a local file together with one, is refused wherever it
#   is dropped (a text view, the height map's pane, the output view, the dock): the views
#   keep what they held, no height map comes, nothing is fetched (a local web server sees
#   no request), and no view gets the address as text;
# - a drag of plain text alone is the text view's: it inserts the text;
# - a text file dropped on the input view loads it there, in place of what was there (its
#   text, not its URL); a BMP dropped on the height map's pane loads the height map, and
#   "Make 3D Text" then makes what veldrin-probe makes of the two;
# - both at once, on the output view or on the dock, load each as its kind;
# - on a floating pane (off the main window, so that nothing else is under it) a file loads
#   as its kind too, the BMP and the text alike.
# Usage: DropEndToEnd.sh BUILD_DIR SOURCE_DIR [openbox]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for part in exit checks xserver xdo veldrin; do source "$source_dir/tests/e2e/lib/$part.sh"; done
X11_DRAG_SOURCE="$build/tests/veldrin-drag-source"

fixtures="$source_dir/tests/fixtures"
expected_block=$(x11_expected_block "$build" "$fixtures/iroha.txt" "$fixtures/disc.bmp")
expected_made=$(printf 'Memo_Output\n%s' "$expected_block")
expected_text=$(iconv -f CP932 -t UTF-8 "$fixtures/iroha.txt" | tr -d '\r')

file_url() { python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"; }
text_url=$(file_url "$fixtures/iroha.txt")
bmp_url=$(file_url "$fixtures/disc.bmp")

x11_own_home

# A web server on this machine serving the same files, which logs every request: the
# program must fetch nothing from it.
web_log="$home/web.log"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$fixtures" >"$web_log" 2>&1 &
web_pid=$!
x11_at_exit 'kill "$web_pid" 2>/dev/null || true'
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$web_log")
  [ -z "$port" ] || break
  sleep 0.1
done
[ -n "$port" ] || fail "the web server did not start: $(cat "$web_log")"
web="http://127.0.0.1:$port"

x11_start "${3:-}"

# Starts the program afresh; client_x and client_y are where its main window's client area
# stands on the screen. Sets the places of the main window that the drops aim at, in its
# client area: the middle of the input view, of the height map's pane and of the output
# view, and the dock to the right of the toolbar.
start() {
  [ -z "${X11_APP_PID:-}" ] || x11_end_app
  x11_start_app "$build/app/veldrin"
  x11_geometry "$X11_MAIN"
  client_x=$X
  client_y=$Y
  input_view=("${X11_INPUT_VIEW[@]}")
  output_view=("${X11_OUTPUT_VIEW[@]}")
  x11_widget ToolWindow972 "$X11_MAIN"
  image_pane=("$MIDDLE_X" "$MIDDLE_Y")
  x11_widget UpDock "$X11_MAIN"
  local dock_right=$((WIDGET_X + WIDGET_WIDTH))
  x11_widget Toolbar "$X11_MAIN"
  dock=($(((WIDGET_X + WIDGET_WIDTH + dock_right) / 2)) "$MIDDLE_Y")
}

# drop WANT X Y [SOURCE OPTION] URL...: drops at (X, Y) of the main window; flunks unless the
# drag source was told WANT (copy: taken; ignored: refused).
drop() {
  local want="$1" x="$2" y="$3" got
  shift 3
  got=$(x11_drop $((client_x + x)) $((client_y + y)) "$@") || got="no answer"
  [ "$got" = "$want" ] || x11_flunk "a drop of $* at ($x, $y) was answered '$got', not '$want'"
}

# Copies the view at (X, Y) of the main window until it reads WANT (a drop loads after
# the drag has ended); prints what was copied last.
copy_view_until() {
  local want="$1" copied="" i
  for i in $(seq 1 20); do
    copied=$(x11_copy_view "$2" "$3" 2>/dev/null) || true
    [ "$copied" = "$want" ] && break
    sleep 0.3
  done
  printf '%s' "$copied"
}

# Checks that the input view holds the text file and that "Make 3D Text" makes the 3D text
# of the two files: both were loaded. $1 says how they came.
check_both_loaded() {
  local copied
  copied=$(copy_view_until "$expected_text" "${input_view[@]}")
  [ "$copied" = "$expected_text" ] ||
    x11_flunk "after $1, the input view holds '$(head -c 200 <<<"$copied")'"
  x11_click_button 2
  copied=$(x11_copy_output_until "$expected_made")
  [ "$copied" = "$expected_made" ] ||
    x11_flunk "after $1, Make 3D Text makes '$(head -c 200 <<<"$copied")'"
}

# Refused: web addresses, alone or beside a local file, wherever they are dropped.
start
x11_click "$X11_MAIN" "${input_view[@]}"
xdotool type --delay 5 "keep"
while read -r x y urls <&5; do
  # shellcheck disable=SC2086 # the URLs are words
  drop ignored "$x" "$y" $urls
done 5<<EOF
${input_view[*]} https://example.org/iroha.txt
${input_view[*]} $web/iroha.txt
${input_view[*]} $text_url $web/disc.bmp
${image_pane[*]} $web/disc.bmp
${image_pane[*]} $bmp_url https://example.org/iroha.txt
${output_view[*]} $web/iroha.txt
${dock[*]} $web/disc.bmp
EOF
copied=$(x11_copy_view "${input_view[@]}") || true
[ "$copied" = keep ] || x11_flunk "after the refused drops, the input view holds '$copied'"
x11_click_button 2
copied=$(x11_copy_output) || true
[ "$copied" = Memo_Output ] ||
  x11_flunk "after the refused drops, Make 3D Text makes '$(head -c 200 <<<"$copied")'"
grep -q 'GET' "$web_log" && x11_flunk "the program fetched: $(grep GET "$web_log")"
x11_ok "drops of web addresses are refused: no view and no height map changes, nothing fetched"

# Plain text alone is the view's.
drop copy "${input_view[@]}" --text "dropped"
copied=$(copy_view_until "keepdropped" "${input_view[@]}")
[ "$copied" = keepdropped ] || x11_flunk "after a drop of plain text, the input view holds '$copied'"
x11_ok "plain text dropped on the input view is inserted there"

# The text file on the input view, the BMP on the height map's pane.
drop copy "${input_view[@]}" "$text_url"
copied=$(copy_view_until "$expected_text" "${input_view[@]}")
[ "$copied" = "$expected_text" ] ||
  x11_flunk "after a drop of the text file, the input view holds '$(head -c 200 <<<"$copied")'"
x11_ok "the text file dropped on the input view is its text"
drop copy "${image_pane[@]}" "$bmp_url"
check_both_loaded "the BMP dropped on the height map's pane"
x11_ok "the BMP dropped on the height map's pane is the height map"

# Both at once, on the output view and on the dock, each time in a fresh program.
while read -r x y place <&5; do
  start
  drop copy "$x" "$y" "$bmp_url" "$text_url"
  check_both_loaded "both files dropped on the $place"
  x11_ok "both files dropped at once on the $place load as their kinds"
done 5<<EOF
${output_view[*]} output view
${dock[*]} dock
EOF

# A floating pane: the height map's pane, dragged by its grip off the dock to the right of
# the main window. A floating pane hides while another program is active; so the drag
# comes from a source that never takes the keyboard.
start
x11_widget ToolWindow972.Grip "$X11_MAIN"
x11_drag $((client_x + MIDDLE_X)) $((client_y + MIDDLE_Y)) \
  $((client_x + MIDDLE_X + 340)) $((client_y + MIDDLE_Y))
pane=$(x11_wait_new_window "$X11_APP_PID" "$X11_MAIN") || fail "the pane did not float"
x11_geometry "$pane"
pane_at=($((X + WIDTH / 2 - client_x)) $((Y + HEIGHT / 2 - client_y)))
drop ignored "${pane_at[@]}" --no-activate "$web/iroha.txt"
drop copy "${pane_at[@]}" --no-activate "$bmp_url"
drop copy "${pane_at[@]}" --no-activate "$text_url"
x11_windows_of "$X11_APP_PID" | grep -qx "$pane" || x11_flunk "the floating pane went"
grep -q 'GET' "$web_log" && x11_flunk "the program fetched: $(grep GET "$web_log")"
check_both_loaded "the BMP and the text file dropped on a floating pane"
x11_ok "files dropped on a floating pane load as their kinds; a web address is refused there"
x11_end
