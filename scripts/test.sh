#!/usr/bin/env bash
# Installs what is missing, builds Veldrin twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both builds headless; then checks
# the formatting of the sources.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$VELDRIN_ROOT"

echo "== Build and test: release"
veldrin_build build
ctest --test-dir build --output-on-failure -j2 -E 'InXvfb$'
# The tests in a real X server depend on a window system's timing; one that fails is run
# again, up to three times in all.
ctest --test-dir build --output-on-failure -R 'InXvfb$' --repeat until-pass:3

echo "== Debian package"
bash scripts/package.sh build
bash tests/package/CheckPackage.sh build

echo "== Build and test: AddressSanitizer + UndefinedBehaviorSanitizer"
veldrin_build build-asan -DVELDRIN_SANITIZE=ON -DVELDRIN_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$VELDRIN_ROOT/tests/lsan.supp" ctest --test-dir build-asan --output-on-failure -j2

echo "== Formatting"
mapfile -t sources < <(find app generator inputs vcl tests bench tools fuzz \
  -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
clang-format --dry-run --Werror "${sources[@]}"
echo "Formatting clean (${#sources[@]} files)."

echo "== Fuzzing the BMP reader (60 s)"
bash scripts/fuzz.sh 60

echo "== Fuzzing the metafile parser (30 s)"
bash scripts/fuzz.sh 30 metafile
