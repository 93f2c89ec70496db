#!/usr/bin/env bash
# Draws the application icon's PNG sizes from its SVG (data/icons/hicolor/scalable), for
# desktops and window lists that take no SVG, and for the window's own icon. Run it after
# changing the SVG and commit the PNGs beside it. Installs librsvg2-bin when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
veldrin_install_missing librsvg2-bin
icons="$VELDRIN_ROOT/data/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" \
    --output "$icons/${size}x${size}/apps/org.example.Veldrin.png" \
    "$icons/scalable/apps/org.example.Veldrin.svg"
done
