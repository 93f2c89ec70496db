#!/usr/bin/env bash
# Runs a widget test on Qt's X11 platform in an X server of its own (Xvfb), for what the
# offscreen platform does not show: the X clipboard and selection, window states.
# Usage: InXvfb.sh SOURCE_DIR TEST [ARGS...]
set -euo pipefail
lib="$1/tests/e2e/lib"
source "$lib/exit.sh"
source "$lib/xserver.sh"
shift
x11_start
QT_QPA_PLATFORM=xcb "$@"
