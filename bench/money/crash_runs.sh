#!/bin/bash
# Runs the crash rig RUNS times (1,000 by default) on one small club: each
# run starts a worker saving and deleting money at random, kills it with
# SIGKILL after 30-400 ms, and checks that every member's totals agree with
# their rows and that the file is whole.
set -u
build=${1:?usage: bench/money/crash_runs.sh BUILD_DIR [RUNS]}
runs=${2:-1000}
rig=$build/tests/sales/kinetrum_crash_rig
dir=$(mktemp -d /tmp/kinetrum-crash.XXXXXX)
trap 'rm -rf "$dir"' EXIT

"$rig" prepare "$dir" || exit 1
kills=0 opening=0 stopped=0 failures=0
start=$(date +%s)
for ((i = 1; i <= runs; i++)); do
    "$rig" work "$dir" "$RANDOM$RANDOM" >"$dir/out" 2>"$dir/err" &
    pid=$!
    sleep "$(printf '0.%03d' $((30 + RANDOM % 371)))"
    kill -KILL "$pid" 2>/dev/null && kills=$((kills + 1))
    wait "$pid" 2>/dev/null
    grep -q ready "$dir/out" || opening=$((opening + 1))
    if [ -s "$dir/err" ]; then
        stopped=$((stopped + 1))
        echo "run $i: the worker stopped: $(cat "$dir/err")"
    fi
    if ! "$rig" check "$dir" >"$dir/check"; then
        failures=$((failures + 1))
        echo "run $i:"
        cat "$dir/check"
    fi
done
echo "runs: $runs, kills: $kills (of them before the club was open: $opening), workers stopped by an error: $stopped, checks failed: $failures"
echo "club at the end: $(tail -n 1 "$dir/check")"
echo "time: $(($(date +%s) - start)) s"
[ "$failures" -eq 0 ] && [ "$stopped" -eq 0 ]
