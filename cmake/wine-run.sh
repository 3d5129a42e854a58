#!/usr/bin/env bash
# Runs a cross-built program under Wine for CTest (the toolchain's emulator):
#   wine-run.sh PROGRAM ARGS...
# About one start in a thousand under Wine ends at once, with a bare status
# and no output, before any of the program's own code runs. Every program
# CTest starts prints something first (GoogleTest names its main), so a run
# that failed in silence did nothing and is started again; a real failure,
# which always says something, is passed on as it is.
set -uo pipefail

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
retried=""
for attempt in 1 2 3; do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then break; fi
  retried+="wine-run.sh: $1 ended at its start with status $status and no output (try $attempt of 3)"$'\n'
done
cat "$out"
printf '%s' "$retried" >&2
cat "$err" >&2
exit "$status"
