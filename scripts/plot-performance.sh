#!/usr/bin/env bash
# Redraws docs/figures/performance.png from the CSV files the benchmark scripts write:
# build/bench-process/process.csv (scripts/bench-process.sh),
# build/bench-window/window.csv (what scripts/bench-window.sh prints) and
# build/bench-start/start.csv (what scripts/bench-start.sh prints). Installs gnuplot if missing.
#
#   bash scripts/plot-performance.sh [PROCESS_CSV [WINDOW_CSV [OUT_PNG [START_CSV]]]]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
veldrin_install_missing gnuplot-nox

process="${1:-$VELDRIN_ROOT/build/bench-process/process.csv}"
window="${2:-$VELDRIN_ROOT/build/bench-window/window.csv}"
out="${3:-$VELDRIN_ROOT/docs/figures/performance.png}"
start="${4:-$VELDRIN_ROOT/build/bench-start/start.csv}"

gnuplot <<GP
set terminal pngcairo size 1500,520 font "sans,10" noenhanced
set output "$out"
set datafile separator ","
set key bottom right box opaque
set logscale xy
set grid
set xlabel "output (MB)"
set multiplot layout 1,3 title "Time and peak memory against output size (one run of each script)"
# The rows of one series of a file, in the order the script wrote them.
rows(file, name) = sprintf("< grep '^%s,' %s", name, file)
set ylabel "time (s)"
plot rows("$process", "veldrin-probe-text") using (\$3/1e6):4 with linespoints lw 2 title "veldrin-probe --text (whole process)", \
     rows("$process", "veldrin-probe-pgm") using (\$3/1e6):4 with linespoints lw 2 title "veldrin-probe --dump-pgm", \
     rows("$process", "netpbm-pgm") using (\$3/1e6):4 with linespoints lw 2 dt 2 title "peer: bmptopnm | ppmtopgm", \
     rows("$window", "ours") using (\$4/1e6):(\$5/1000) with linespoints lw 2 title "window: Make 3D Text to first paint", \
     rows("$window", "peer") using (\$4/1e6):(\$5/1000) with linespoints lw 2 dt 2 title "peer: bare QPlainTextEdit, same text"
set ylabel "peak resident memory (MB)"
plot rows("$process", "veldrin-probe-text") using (\$3/1e6):6 with linespoints lw 2 title "veldrin-probe --text", \
     rows("$process", "veldrin-probe-pgm") using (\$3/1e6):6 with linespoints lw 2 title "veldrin-probe --dump-pgm", \
     rows("$process", "netpbm-pgm") using (\$3/1e6):6 with linespoints lw 2 dt 2 title "peer: bmptopnm | ppmtopgm", \
     rows("$window", "ours") using (\$4/1e6):8 with linespoints lw 2 title "window: veldrin", \
     rows("$window", "peer") using (\$4/1e6):8 with linespoints lw 2 dt 2 title "peer: bare QPlainTextEdit"
# Start-up to the first paint: ours and the bare Qt program, side by side.
unset logscale
unset xlabel
set ylabel "start to first paint (ms), peak memory (MB)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.7 border -1
set boxwidth 0.9
set yrange [0:*]
set key below
plot "$start" every ::1 using 2:xtic(1) title "mean time (ms)", \
     "" every ::1 using 5 title "user CPU (ms)", \
     "" every ::1 using 7 title "peak memory (MB)"
unset multiplot
GP
echo "wrote $out"
