#!/usr/bin/env bash
# The end-to-end helpers leave a script's own EXIT trap in place: a script that sets its trap,
# then starts an X server with openbox and the program, and fails, still runs its trap, and
# the program, the window manager and the X server are gone once it has ended; so is the
# program's home.
# Usage: ExitTrap.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/e2e/lib/checks.sh"
out=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-exit-trap.XXXXXX")
trap 'rm -rf "$out"' EXIT

status=0
bash -c '
  set -euo pipefail
  for part in exit checks xserver xdo veldrin; do source "$1/tests/e2e/lib/$part.sh"; done
  trap "echo ran >\"$2/trap\"" EXIT
  x11_own_home
  x11_start openbox
  x11_start_app "$3/app/veldrin"
  echo "$X11_XVFB_PID $X11_WM_PID $X11_APP_PID" >"$2/pids"
  echo "$home" >"$2/home"
  fail "on purpose"
' ExitTrap "$source_dir" "$out" "$build" 2>"$out/err" || status=$?

[ "$status" = 1 ] || fail "the failing script ended with $status: $(cat "$out/err")"
grep -q 'FAILED: on purpose' "$out/err" || fail "the script did not get to its end: $(cat "$out/err")"
[ "$(cat "$out/trap" 2>/dev/null)" = ran ] || fail "the script's own EXIT trap did not run"
echo "ok: the script's own EXIT trap ran, and its exit status stayed 1"
read -r xvfb wm app <"$out/pids"
for pid in "$xvfb" "$wm" "$app"; do
  [ -n "$pid" ] || fail "a process of the script has no id: '$xvfb' '$wm' '$app'"
  # Ended and waited for by the script: no such process any more, not even a zombie.
  ! kill -0 "$pid" 2>/dev/null || fail "process $pid ($(ps -o comm= -p "$pid")) still runs"
done
[ ! -e "$(cat "$out/home")" ] || fail "the program's home is still there"
echo "ok: the program, openbox and Xvfb have ended, and the program's home is gone"
