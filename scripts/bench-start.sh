#!/usr/bin/env bash
# Start-up to the first paint of the window, as whole processes timed by hyperfine on an
# Xvfb of its own (Qt's xcb platform): veldrin_first_paint, the program's own start (its
# application object, title, icon and main window) that ends once the window is painted,
# against bare_first_paint, a bare Qt program showing one window of the same size with two
# QPlainTextEdits of the views' fonts, sizes and text. Both take turns (hyperfine runs one
# after the other, VELDRIN_START_RUNS times each, 30 unless set, after 3 warm-up runs);
# then the peak resident memory (max RSS) of 10 more runs each, taking turns, of which the
# median is given. Installs what it needs (hyperfine), builds build/, and writes one CSV line
# a program to standard output:
#   program,mean_ms,stddev_ms,min_ms,user_ms,system_ms,peak_mb
# (MB = 10^6 bytes). The load average goes to standard error.
#
#   bash scripts/bench-start.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
veldrin_install_missing hyperfine
veldrin_build "$VELDRIN_ROOT/build" >&2

runs="${VELDRIN_START_RUNS:-30}"
bench="$VELDRIN_ROOT/build/bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$VELDRIN_ROOT/tests/e2e/lib/exit.sh"
source "$VELDRIN_ROOT/tests/e2e/lib/xserver.sh"
x11_start
export QT_QPA_PLATFORM=xcb
# The programs keep nothing, but Qt wants a runtime folder of the user's own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
hyperfine --style none -N --warmup 3 --runs "$runs" --export-json "$work/run.json" \
  "$bench/veldrin_first_paint" "$bench/bare_first_paint" >/dev/null

# Peak memory: 10 runs each, taking turns; the median in MB.
for ((i = 0; i < 10; i++)); do
  for program in veldrin_first_paint bare_first_paint; do
    /usr/bin/time -f '%M' -o "$work/time" "$bench/$program"
    echo "$program $(cat "$work/time")" >>"$work/peaks"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

echo "program,mean_ms,stddev_ms,min_ms,user_ms,system_ms,peak_mb"
python3 - "$work/run.json" "$work/peaks" <<'PY'
import json, statistics, sys, os
results = json.load(open(sys.argv[1]))["results"]
peaks = {}
for line in open(sys.argv[2]):
    program, kb = line.split()
    peaks.setdefault(program, []).append(int(kb) * 1024 / 1e6)
for r in results:
    program = os.path.basename(r["command"])
    print(f"{program},{r['mean'] * 1e3:.1f},{r['stddev'] * 1e3:.1f},{r['min'] * 1e3:.1f},"
          f"{r['user'] * 1e3:.1f},{r['system'] * 1e3:.1f},{statistics.median(peaks[program]):.1f}")
PY
