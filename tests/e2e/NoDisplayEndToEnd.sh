#!/usr/bin/env bash
# Veldrin started where it has no display: one line on standard error saying what is
# missing, nothing on standard output, exit 1 (not Qt's abort), before any window.
# Usage: NoDisplayEndToEnd.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/e2e/lib/checks.sh"
veldrin="$build/app/veldrin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case: the message, then the environment it is started in (on top of no display at
# all). No X server listens on display 32764.
while IFS='|' read -r message environment; do
  status=0
  # shellcheck disable=SC2086 # the environment is words
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $environment \
    "$veldrin" "$work/absent.txt" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 1 ] || fail "with '$environment' the program exits with $status: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "veldrin: $message" ] ||
    fail "with '$environment' standard error is: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "with '$environment' the program prints on standard output"
done <<'CASES'
no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)|
no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)|XDG_SESSION_TYPE=wayland
cannot open the X display ":32764" that DISPLAY names|DISPLAY=:32764
no display found for QT_QPA_PLATFORM "wayland"|QT_QPA_PLATFORM=wayland DISPLAY=:32764
CASES
echo "ok: without a display the program says so and exits with 1"
