#!/usr/bin/env bash
# Starts Veldrin in Xvfb, loads the sample text and height map, makes the 3D text and
# writes a screenshot of the window: scripts/screenshot.sh OUT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
out="$(realpath -m "${1:-docs/screenshot.png}")"
cd "$VELDRIN_ROOT"
veldrin_build build
for part in exit xserver xdo veldrin; do source "tests/e2e/lib/$part.sh"; done
x11_start
x11_start_app build/app/veldrin
x11_open_with_dialog 0 "$VELDRIN_ROOT/tests/fixtures/iroha.txt"
x11_open_with_dialog 1 "$VELDRIN_ROOT/tests/fixtures/disc.bmp"
x11_click_button 2
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$X11_MAIN")"
build/tools/veldrin-screenshot "$out" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "Screenshot written to $out"
