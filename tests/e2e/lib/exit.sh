#!/usr/bin/env bash
# Clean-up when the shell exits, for the end-to-end tests' helpers and the scripts that use
# them: commands added to the EXIT trap beside those already there, never in their place.
# Needs nothing sourced before it.

# x11_at_exit COMMAND: runs COMMAND when the shell exits, before what the EXIT trap ran until
# now, so that what was set up last is taken down first; the caller's own trap stays and
# runs last. A command that fails keeps none of the others from running, and the shell's
# exit status stays what it was. A trap set afterwards with `trap ... EXIT` replaces them
# all: set it before, or add to it with x11_at_exit.
x11_at_exit() {
  local current
  current=$(trap -p EXIT)
  # trap -p prints: trap -- 'COMMANDS' EXIT, quoted for the shell to read back.
  current=${current#trap -- }
  current=${current% EXIT}
  eval "current=${current:-''}"
  trap -- "{ $1
} || true${current:+
$current}" EXIT
}
