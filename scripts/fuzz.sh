#!/usr/bin/env bash
# Fuzzes the BMP reader for SECONDS seconds (default 60) with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, on one core. Builds build-fuzz/ with clang; the seeds are
# the BMP Suite files (../shared/bmpsuite) and a few hand-made ones. Exits non-zero when
# the fuzzer finds a crash, a hang, a leak or too much memory, and says where the input is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$VELDRIN_ROOT"

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi

dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$VELDRIN_ROOT" -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRIN_WERROR=ON -DVELDRIN_FUZZ=ON \
    -DVELDRIN_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target veldrin_bmp_fuzz veldrin_bmp_seeds -- -j2 --quiet

work="$(mktemp -d "${TMPDIR:-/tmp}/veldrin-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/seeds" "$work/corpus"
suite="$VELDRIN_ROOT/../shared/bmpsuite"
for f in "$suite"/*/*.bmp; do
  [ -f "$f" ] || continue
  cp "$f" "$work/seeds/suite-$(basename "$(dirname "$f")")-$(basename "$f")"
done
[ -d "$suite" ] || echo "note: no BMP Suite at $suite; fuzzing from the hand-made seeds only"
"$dir/fuzz/veldrin_bmp_seeds" "$work/seeds"

artifacts="$VELDRIN_ROOT/$dir/artifacts"
mkdir -p "$artifacts"
log="$VELDRIN_ROOT/$dir/fuzz.log"
echo "Fuzzing with $(find "$work/seeds" -type f | wc -l) seed files; log in $dir/fuzz.log"

status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "$dir/fuzz/veldrin_bmp_fuzz" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -max_len=65536 -dict=fuzz/bmp.dict -artifact_prefix="$artifacts/" \
  -print_final_stats=1 \
  "$work/corpus" "$work/seeds" >"$log" 2>&1 || status=$?

# The last coverage line and the final statistics.
grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$log" | tail -n 1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true

if [ "$status" -ne 0 ]; then
  echo "== The fuzzer failed (exit status $status). From $dir/fuzz.log:"
  first="$(grep -nE '==ERROR|runtime error:|ERROR: libFuzzer|BmpReaderFuzz:' "$log" |
    head -n 1 | cut -d: -f1 || true)"
  if [ -n "$first" ]; then
    sed -n "${first},$((first + 30))p" "$log"
    grep -E '^SUMMARY:' "$log" || true
  else
    tail -n 40 "$log"
  fi
  found="$(grep -oE "Test unit written to [^ ]+" "$log" | sed 's/^Test unit written to //' || true)"
  if [ -n "$found" ]; then
    echo "== The input that failed: $found"
    echo "   Reproduce with: $dir/fuzz/veldrin_bmp_fuzz $found"
  fi
  exit 1
fi
echo "No crash in $seconds s."
