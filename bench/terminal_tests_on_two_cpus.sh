#!/usr/bin/env bash
# The tests that drive a terminal, on a machine of two processors under load: every one of them
# (ctest -L terminal) RUNS times in a row, ctest and the tests pinned to processors 0 and 1
# (taskset) beside two busy loops pinned there too, as on a small machine where something else
# is running. A test that reads the screen before the row it checks is there fails here.
#
#   bench/terminal_tests_on_two_cpus.sh [TEST_BUILD [RUNS]]     default build/test and 20
#
# TEST_BUILD is the test build of ./run test (configured and built). Prints one line a run and
# "N of RUNS runs failed" at the end; exits 1 when one did. The logs of failed runs are kept in
# TEST_BUILD/two_cpus/. A run takes about 40 s. The busy loops are this script's own
# children and are ended by their process ids when it ends.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
runs=${2:-20}
cpus=0,1
logs=$build/two_cpus
mkdir -p "$logs"

busy=()
stop_busy() {
    local pid
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT
for _ in 1 2; do
    taskset -c "$cpus" sh -c 'while :; do :; done' &
    busy+=($!)
done

# As ./run test would run them there: as many ctest jobs as it finds processors.
jobs=$(taskset -c "$cpus" nproc)
failed=0
for run in $(seq 1 "$runs"); do
    log=$logs/run_$run.log
    start=$(date +%s)
    result=passed
    if ! (cd "$build" && taskset -c "$cpus" ctest -L terminal -j "$jobs" --output-on-failure \
        --timeout 900 >"$log" 2>&1); then
        result="FAILED, log $log"
        failed=$((failed + 1))
    fi
    counts=$(grep -o '[0-9]* tests failed out of [0-9]*' "$log" | tail -1 || true)
    [ "$result" = passed ] && rm -f "$log"
    echo "run $run of $runs: ${counts:-no summary}, $(($(date +%s) - start)) s, $result"
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
