#!/usr/bin/env bash
# Fuzzes the BMP reader (target bmp, the default), the metafile parser (target metafile) or
# "Show Hidden Picture"'s reader (target reveal) for SECONDS seconds (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, on one core:
#
#     scripts/fuzz.sh [SECONDS [bmp|metafile|reveal]]
#
# Builds build-fuzz/ with clang. The BMP reader's seeds are the BMP Suite files
# (tests/data/bmpsuite) and a few hand-made ones; the metafile parser's are hand-made WMF and
# EMF files; the reader's are small blocks of the program's own kind and of others. Exits
# non-zero when the fuzzer finds a crash, a hang, a leak or too much memory, and says where
# the input is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$VELDRIN_ROOT"

seconds="${1:-60}"
target="${2:-bmp}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || [[ "$target" != bmp && "$target" != metafile && "$target" != reveal ]] ||
  [ $# -gt 2 ]; then
  echo "usage: $0 [SECONDS [bmp|metafile|reveal]]" >&2
  exit 2
fi

dir="${VELDRIN_FUZZ_DIR:-build-fuzz}"  # another folder for a separate build
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$VELDRIN_ROOT" -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRIN_WERROR=ON -DVELDRIN_FUZZ=ON \
    -DVELDRIN_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target "veldrin_${target}_fuzz" "veldrin_${target}_seeds" -- -j2 --quiet

work="$(mktemp -d "${TMPDIR:-/tmp}/veldrin-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/seeds" "$work/corpus"
dict=()
if [ "$target" = bmp ]; then
  for f in tests/data/bmpsuite/*/*.bmp; do
    cp "$f" "$work/seeds/suite-$(basename "$(dirname "$f")")-$(basename "$f")"
  done
  dict=(-dict=fuzz/bmp.dict)
  artifacts="$VELDRIN_ROOT/$dir/artifacts"
  log="$VELDRIN_ROOT/$dir/fuzz.log"
else
  artifacts="$VELDRIN_ROOT/$dir/artifacts-$target"
  log="$VELDRIN_ROOT/$dir/fuzz-$target.log"
fi
"$dir/fuzz/veldrin_${target}_seeds" "$work/seeds"
mkdir -p "$artifacts"
echo "Fuzzing the $target target with $(find "$work/seeds" -type f | wc -l) seed files;" \
  "log in ${log#"$VELDRIN_ROOT/"}"

status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "$dir/fuzz/veldrin_${target}_fuzz" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -max_len=65536 "${dict[@]}" -artifact_prefix="$artifacts/" \
  -print_final_stats=1 \
  "$work/corpus" "$work/seeds" >"$log" 2>&1 || status=$?

# The last coverage line and the final statistics.
grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$log" | tail -n 1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true

if [ "$status" -ne 0 ]; then
  echo "== The fuzzer failed (exit status $status). From ${log#"$VELDRIN_ROOT/"}:"
  first="$(grep -nE '==ERROR|runtime error:|ERROR: libFuzzer|BmpReaderFuzz:|MetafileFuzz:|HiddenDepthFuzz:' "$log" |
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
    echo "   Reproduce with: $dir/fuzz/veldrin_${target}_fuzz $found"
  fi
  exit 1
fi
echo "No crash in $seconds s."
