#!/usr/bin/env bash
# The instructions per input line of both programs, counted by callgrind on the five benchmark
# inputs of 10 MiB (bench_input raw6, rawint, map and closed), each run alone in a folder of its
# own:
#
#   bench/instructions_per_line.sh BUILD     BUILD is the optimised build folder (build/)
#
# Prints "raw6 N  raw6_keep N  rawint N  map N  closed N". Callgrind counts instructions, not seconds:
# the same binary and inputs give the same figures however busy the machine is. The dialogue
# reads the folder of the input when it must look a name up, so nothing else lies beside it.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT
for kind in raw6 rawint map closed; do
    mkdir -p "$work/$kind"
    extension=raw
    [ "$kind" = map ] && extension=map
    "$build/bench/bench_input" "$kind" 10485760 "$work/$kind/in.$extension" >/dev/null
done

# per_line FOLDER ANSWERS PROGRAM INPUT: the instructions of one run over the lines of INPUT.
per_line() {
    local folder=$1 answers=$2 program=$3 input=$4 total lines
    (cd "$folder" && printf "$answers" |
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" \
            >/dev/null 2>"$work/valgrind.log")
    total=$(awk '/^(summary|totals):/ {print $2; exit}' "$work/callgrind.out")
    lines=$(wc -l <"$folder/$input")
    awk -v t="$total" -v l="$lines" 'BEGIN {printf "%.1f", t / l}'
}

raw6=$(per_line "$work/raw6" 'in\nn\nn\n' "$build/tri2brush" in.raw)
rm -f "$work/raw6/in.map"
raw6_keep=$(per_line "$work/raw6" 'in\nn\ny\n' "$build/tri2brush" in.raw)
rawint=$(per_line "$work/rawint" 'in\nn\nn\n' "$build/tri2brush" in.raw)
map=$(per_line "$work/map" 'in\n' "$build/brush2tri" in.map)
closed=$(per_line "$work/closed" 'in\nn\nn\n' "$build/tri2brush" in.raw)
echo "raw6 $raw6  raw6_keep $raw6_keep  rawint $rawint  map $map  closed $closed"
