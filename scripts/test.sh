#!/usr/bin/env bash
# Installs what is missing, builds Veldrin twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both builds headless, then the tests of
# what runs on a second thread under ThreadSanitizer; then checks the formatting of the
# sources.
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

echo "== ThreadSanitizer: what runs on a second thread"
# "Make 3D Text" makes and decodes the rows on a second thread; these tests drive it.
tsan_tests=(BackgroundAppendTest FormTest)
cmake -S "$VELDRIN_ROOT" -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELDRIN_WERROR=ON -DVELDRIN_TSAN=ON -DVELDRIN_BENCH=OFF >/dev/null
cmake --build build-tsan --target "${tsan_tests[@]}" -- --quiet
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$VELDRIN_ROOT/tests/tsan.supp" ctest --test-dir build-tsan \
  --output-on-failure -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$"

echo "== Formatting"
mapfile -t sources < <(find app generator inputs reveal vcl tests bench tools fuzz \
  -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
clang-format --dry-run --Werror "${sources[@]}"
echo "Formatting clean (${#sources[@]} files)."

echo "== Fuzzing the BMP reader (60 s)"
bash scripts/fuzz.sh 60

echo "== Fuzzing the metafile parser (30 s)"
bash scripts/fuzz.sh 30 metafile

echo "== Fuzzing Show Hidden Picture's reader (20 s)"
bash scripts/fuzz.sh 20 reveal
