#!/usr/bin/env bash
# Runs a widget test on Qt's X11 platform in an X server of its own (Xvfb), for what the
# offscreen platform does not show: the X clipboard and selection, window states.
# Usage: InXvfb.sh SOURCE_DIR TEST [ARGS...]
set -euo pipefail
source "$1/tests/e2e/lib/xdo.sh"
shift
x11_start
QT_QPA_PLATFORM=xcb "$@"
