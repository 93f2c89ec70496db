#!/usr/bin/env bash
# Installs what is missing, builds Veldrin and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
veldrin_build "$VELDRIN_ROOT/build"
exec "$VELDRIN_ROOT/build/app/veldrin" "$@"
