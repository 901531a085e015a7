#!/usr/bin/env bash
# skip_reasons.sh LOG: every test that a ctest log (Testing/Temporary/LastTest.log) shows as
# skipped by GoogleTest, with the reason it gave, for ./run test to print under ctest's summary,
# which names the tests alone. GoogleTest writes "FILE:LINE: Skipped", the reason on the lines
# after it, then "[  SKIPPED ] NAME". Nothing is printed when no test was skipped.
set -euo pipefail
[ -f "$1" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
    /: Skipped$/ { reading = 1; reason = ""; next }
    reading && /^\[  SKIPPED \] / {
        reading = 0
        if (!shown++) print "\nWhy tests were skipped:"
        print "\t" name ": " (reason == "" ? "(no reason given)" : reason)
        next
    }
    reading { reason = reason (reason == "" ? "" : " ") $0 }' "$1"
