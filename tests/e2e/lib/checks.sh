#!/usr/bin/env bash
# The end-to-end tests' checks: a failure that ends the test at once (fail), and checks that
# note a failure and go on (x11_flunk, x11_ok), the test then failing at its end (x11_end).
# Needs nothing sourced before it.

# Ends a test with a message.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Notes a failed check and goes on with the next; x11_end then fails the test.
X11_FAILED=0
x11_flunk() {
  echo "FAILED: $*" >&2
  X11_FAILED=$((X11_FAILED + 1))
}
# Says "ok: MESSAGE" when no check failed since the last time it was called.
x11_ok() {
  [ "$X11_FAILED" = "${X11_OK_FAILED:-0}" ] && echo "ok: $*"
  X11_OK_FAILED=$X11_FAILED
}
x11_end() {
  [ "$X11_FAILED" = 0 ] || fail "$X11_FAILED check(s) failed"
}
