#!/usr/bin/env bash
# "Make 3D Text" in the real window, from the click to the output view's first paint, against
# a bare QPlainTextEdit given the same text, in an Xvfb of its own: each map size and each
# side in a process of its own (veldrin_window_bench), so that each peak memory is its own.
# Prints CSV on standard output, one line a run:
#   side,size,cells,output_bytes,ms,cpu_ms,handler_cpu_ms,peak_mb,base_mb,run_peak_mb
# side is "ours" or "peer", size the side of the square height map in pixels, ms the time to
# the first paint, cpu_ms the CPU time the process used meanwhile (all its threads; on a
# busy machine it varies less than ms), handler_cpu_ms the part of it until the click's
# handler (for the peer, setPlainText) had returned, the rest being layout and paint,
# peak_mb the process's peak resident memory, base_mb its resident memory right before the
# click (or setPlainText), run_peak_mb the peak from then to the paint (MB
# are 10^6 bytes). The load average, and for each size ours against the edit (time and peak
# memory), go to standard error.
#
# Each side runs VELDRIN_WINDOW_RUNS times (3 unless set), taking turns with the other, and
# the line of its median time is printed.
#
# Usage: scripts/bench-window.sh [BUILD_DIR [SIZE...]]
#   BUILD_DIR: a build with the benchmarks (build/ unless given; scripts/setup.sh makes it)
#   SIZE: sides of the maps, 1000 2000 4096 8192 unless given (8192 needs about 1 GB)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 2000 4096 8192)
runs="${VELDRIN_WINDOW_RUNS:-3}"
bench="$build/bench/veldrin_window_bench"
[ -x "$bench" ] || {
  echo "no $bench: build first (source scripts/setup.sh && veldrin_build build)" >&2
  exit 1
}

maps=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-window-maps.XXXXXX")
trap 'rm -rf "$maps"' EXIT
source "$root/tests/e2e/lib/exit.sh"
source "$root/tests/e2e/lib/xserver.sh"
x11_start
# The height maps (about 270 MB for the four sizes) are written once, by a process of its own.
"$bench" --write_maps="$maps"

# The fields of the one run in the benchmark's JSON report, as a CSV line.
to_csv() {
  awk -v side="$1" -v size="$2" '
    /"error_occurred": true/ { failed = 1 }
    /"error_message"/ { sub(/^[^:]*: */, ""); message = $0 }
    /"(real_time|cells|output_bytes|cpu_ms|handler_cpu_ms|peak_mb|base_mb|run_peak_mb)":/ {
      key = $1; gsub(/[":]/, "", key)
      value = $2; sub(/,$/, "", value)
      v[key] = value + 0
    }
    END {
      if (failed || !("real_time" in v)) {
        print side " " size ": " (message == "" ? "no result" : message) > "/dev/stderr"
        exit 1
      }
      printf "%s,%d,%.0f,%.0f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f\n", side, size, v["cells"],
        v["output_bytes"], v["real_time"], v["cpu_ms"], v["handler_cpu_ms"], v["peak_mb"],
        v["base_mb"], v["run_peak_mb"]
    }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
echo "side,size,cells,output_bytes,ms,cpu_ms,handler_cpu_ms,peak_mb,base_mb,run_peak_mb"
failed=0
for size in "${sizes[@]}"; do
  declare -A lines=([ours]="" [peer]="")
  # The two sides take turns, so that the machine's noise falls on both alike.
  for ((run = 1; run <= runs; run++)); do
    for side in ours peer; do
      case "$side" in
        ours) name=BM_WindowMake3DText ;;
        peer) name=BM_PlainTextEditWindow ;;
      esac
      log="$maps/$side-$size.log"
      if line=$(QT_QPA_PLATFORM=xcb "$bench" --maps="$maps" --benchmark_filter="^$name/side:$size/" \
        --benchmark_format=json 2>"$log" | to_csv "$side" "$size"); then
        lines[$side]+="$line"$'\n'
      else
        echo "$side $size failed: $(tail -n 5 "$log")" >&2
        failed=1
      fi
    done
  done
  # The run of the median time of each side.
  medians=""
  for side in ours peer; do
    [ -n "${lines[$side]}" ] || continue
    median=$(printf '%s' "${lines[$side]}" | sort -t, -k5,5 -g | awk -v n="$runs" 'NR == int((n + 1) / 2)')
    echo "$median"
    medians+="$median"$'\n'
  done
  # Ours against the edit, time and peak memory, beside the CSV.
  printf '%s' "$medians" | awk -F, -v size="$size" '
    { ms[$1] = $5; peak[$1] = $8 }
    END {
      if (("ours" in ms) && ("peer" in ms) && ms["peer"] > 0 && peak["peer"] > 0)
        printf "%d: time %.2f x, peak memory %.2f x the edit\n", size, ms["ours"] / ms["peer"],
          peak["ours"] / peak["peer"] > "/dev/stderr"
    }'
  unset lines
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
exit "$failed"
