#!/usr/bin/env bash
# Whole-process times, peak memory and page faults of veldrin-probe on square height maps
# (a white disc on black, 24-bit BMP) at 1000, 2000, 4096 and 8192 pixels a side, beside
# netpbm reading and greying the same files (bmptopnm | ppmtopgm). Installs what it needs
# (hyperfine, netpbm, python3), builds build/ and writes one CSV line a command and size to
# standard output and to build/bench-process/process.csv; the inputs (about 270 MB) stay
# in build/bench-process for the next run. Takes about 2 minutes.
#
#   bash scripts/bench-process.sh [SIZE...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
veldrin_install_missing hyperfine netpbm python3
veldrin_build "$VELDRIN_ROOT/build" >&2

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 2000 4096 8192)
work="$VELDRIN_ROOT/build/bench-process"
mkdir -p "$work"
python3 "$VELDRIN_ROOT/bench/process/make_inputs.py" "$work" "${sizes[@]}"
probe="$VELDRIN_ROOT/build/tools/veldrin-probe"
csv="$work/process.csv"

# measure NAME SIZE OUTPUT_BYTES COMMAND...: mean and spread of the real time over repeated
# runs (hyperfine), then peak resident memory and minor page faults of one more run.
measure() {
  local name="$1" size="$2" bytes="$3"
  shift 3
  hyperfine --style none --warmup 2 --min-runs 5 --export-json "$work/run.json" \
    --command-name "$name" "$*" >/dev/null 2>>"$work/hyperfine.log"
  local stats
  stats=$(/usr/bin/time -f '%M %R' sh -c "$* >/dev/null" 2>&1 >/dev/null | tail -1)
  python3 - "$work/run.json" "$name" "$size" "$bytes" $stats <<'PY' | tee -a "$csv"
import json, sys
run = json.load(open(sys.argv[1]))["results"][0]
name, size, nbytes, peak_kb, faults = sys.argv[2:7]
print(f"{name},{size},{nbytes},{run['mean']:.4f},{run['stddev']:.4f},"
      f"{int(peak_kb) / 1024:.1f},{faults}")
PY
}

echo "command,size,output_bytes,mean_s,stddev_s,peak_mb,minor_faults" | tee "$csv"
for n in "${sizes[@]}"; do
  bmp="$work/disc-$n.bmp"
  text_bytes=$((n * (2 * n + 2)))  # two bytes a cell, CR LF a row
  pgm_bytes=$("$probe" --height "$bmp" --dump-pgm | wc -c)
  measure veldrin-probe-text "$n" "$text_bytes" "$probe" --height "$bmp" --text "$work/iroha.txt"
  measure veldrin-probe-pgm "$n" "$pgm_bytes" "$probe" --height "$bmp" --dump-pgm
  measure netpbm-pgm "$n" "$pgm_bytes" "bmptopnm -quiet $bmp | ppmtopgm"
done
