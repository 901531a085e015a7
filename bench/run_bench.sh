#!/usr/bin/env bash
# The benchmarks of tri2brush and brush2tri.
#
#   bench/run_bench.sh BUILD [CASE...]
#
# BUILD is the optimised build folder (build/ after ./run bench). CASE is one or more of
#   micro      the Google Benchmark programs: ns per call of the number text (micro_bench) and of
#              each program's line operation (tri2brush_bench, brush2tri_bench)
#   raw6       tri2brush on a six-decimal RAW file, answers N,N
#   raw6_keep  tri2brush on the same file, keeping decimal points
#   rawint     tri2brush on a RAW file of whole-number coordinates, answers N,N
#   map        brush2tri on a MAP file laid out as a level editor writes one
#   closed     tri2brush on a RAW file of closed convex brushes (cubes and 32-sided prisms), whose
#              every corner is judged against every plane, answers N,N; no goal of its own
#   folder     tri2brush on a small RAW file in a folder of 200,000 empty files and in one of ten,
#              in turns, for each way of typing its name (BENCH_FOLDER_FILES sets the count)
# and all of them when none is named.
#
# Each program case runs the program on a large generated input, alternating with the floor:
# dd bs=2048 reading the input to /dev/null plus dd bs=2048 writing a file of the output's size
# in the same folder. It prints the median wall times, their ratio, the input MB/s (10^6 bytes)
# and the peak resident memory (ru_maxrss; the median over the runs) for the large input and
# for a 1 MiB input of the same kind.
# The figures are reported, never judged: the script fails only when it cannot measure.
#
# Environment: BENCH_RUNS (runs per case, default 5), BENCH_MIB (size of the large inputs in
# MiB, default 100), BENCH_KEEP=1 keeps the temporary folder with its inputs for profiling,
# TMPDIR chooses where that folder is made, BENCH_TIMEOUT (default 600) the seconds after which
# a run is killed (it then shows exit status 137).
set -uo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: bench/run_bench.sh BUILD [micro|raw6|raw6_keep|rawint|map|closed|folder]..." >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift
script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
runs=${BENCH_RUNS:-5}
mib=${BENCH_MIB:-100}
large_bytes=$((mib * 1048576))
small_bytes=1048576
small_runs=3
timeout=${BENCH_TIMEOUT:-600}
runner=$build/bench/bench_runner
generator=$build/bench/bench_input

all_cases=(micro raw6 raw6_keep rawint map closed folder)
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=("${all_cases[@]}")
for c in "${cases[@]}"; do
    case " ${all_cases[*]} " in
    *" $c "*) ;;
    *)
        echo "run_bench: unknown case $c (known: ${all_cases[*]})" >&2
        exit 2
        ;;
    esac
done

# describe_case CASE: sets what the case runs: program, input (file name), kind (of generated
# input), answers (printf text), output (file name), goal (ratio to the floor) and title.
describe_case() {
    program=tri2brush input=raw6.raw kind=raw6 output=raw6.map
    case $1 in
    raw6) answers='raw6.raw\nn\nn\n' goal=1.5 title="tri2brush, six-decimal RAW, answers N,N" ;;
    raw6_keep)
        answers='raw6.raw\nn\ny\n' goal=2.5
        title="tri2brush, six-decimal RAW, keep decimal points (N,Y)"
        ;;
    rawint)
        input=rawint.raw kind=rawint output=rawint.map answers='rawint.raw\nn\nn\n' goal=1.3
        title="tri2brush, integer RAW, answers N,N"
        ;;
    map)
        program=brush2tri input=editor.map kind=map output=editor.raw answers='editor.map\n'
        goal=1.3 title="brush2tri, editor-style MAP"
        ;;
    closed)
        input=closed.raw kind=closed output=closed.map answers='closed.raw\nn\nn\n' goal=none
        title="tri2brush, closed convex brushes, answers N,N"
        ;;
    esac
}

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# measure FOLDER ANSWERS LOG PROGRAM...: sets wall, rss and status from one run in FOLDER.
measure() {
    local folder=$1 answers=$2 log=$3
    shift 3
    read -r wall rss status < <(cd "$folder" && "$runner" "$timeout" "$answers" "$log" "$@")
    if [ -z "${status:-}" ]; then
        wall=0 rss=0 status=255
    fi
}

# --- micro benchmarks -----------------------------------------------------------------------
run_micro() {
    echo "== micro: ns per call"
    if [ ! -x "$build/bench/micro_bench" ]; then
        echo "   not built (Google Benchmark missing?)"
        return
    fi
    # The runtime's number text, then each program's line operations.
    for bench in micro_bench tri2brush_bench brush2tri_bench; do
        echo "   reproduce: $build/bench/$bench --benchmark_min_time=0.1"
        "$build/bench/$bench" --benchmark_min_time=0.1 || echo "   $bench failed"
    done
    echo
}

# --- a large folder ------------------------------------------------------------------------
# One run costs what finding its names costs: in a folder of many files a name typed in the
# file's own spelling, in capitals or in small letters must cost no more than in a small folder,
# and any other spelling one reading of the folder.
run_folder() {
    local files=${BENCH_FOLDER_FILES:-200000} base i
    base=$(mktemp -d "${TMPDIR:-/tmp}/run_bench_folder.XXXXXX") || return 1
    echo "== folder: tri2brush in a folder of $files empty files and in one of 10, in turns"
    mkdir -p "$base/large" "$base/small"
    (cd "$base/large" && seq -f 'file%07g.dat' 1 "$files" | xargs touch)
    (cd "$base/small" && seq -f 'file%07g.dat' 1 10 | xargs touch)
    local row spelling disk typed output
    echo "| typed | on disk | output there | median s, 10 files | median s, $files files | ratio |"
    echo "|---|---|---|---|---|---|"
    for row in "room:room.raw:yes" "ROOM:ROOM.RAW:yes" "ROOM.RAW:room.raw:yes" \
        "room:Room.raw:yes" "room:room.raw:no"; do
        IFS=: read -r typed disk output <<<"$row"
        local small_times=() large_times=() folder
        for folder in small large; do
            rm -f "$base/$folder"/[Rr][Oo][Oo][Mm].*
            printf 'Floor\r\n0 0 0 64 0 0 64 64 0\r\n' >"$base/$folder/$disk"
        done
        printf '%s\nn\nn\n' "$typed" >"$base/answers"
        for ((i = 1; i <= runs; i++)); do
            for folder in small large; do
                [ "$output" = no ] && rm -f "$base/$folder"/[Rr][Oo][Oo][Mm].[Mm][Aa][Pp]
                measure "$base/$folder" "$base/answers" "$base/log" "$build/tri2brush"
                if [ "$status" -ne 0 ]; then
                    echo "   run in $folder: exit status $status"
                    tail -c 400 "$base/log" | sed 's/^/      /'
                fi
                if [ "$folder" = small ]; then small_times+=("$wall"); else large_times+=("$wall"); fi
            done
        done
        local s l
        s=$(median "${small_times[@]}")
        l=$(median "${large_times[@]}")
        printf '| %s | %s | %s | %.4f | %.4f | %s |\n' "$typed" "$disk" "$output" "$s" "$l" \
            "$(awk -v s="$s" -v l="$l" 'BEGIN {if (s > 0) printf "%.2f", l / s; else print "n/a"}')"
    done
    echo "   (goal: ratio <= 1.5 where the name is typed as on disk, in capitals or in small"
    echo "   letters and the output is there; otherwise one reading of the folder)"
    echo
    rm -rf "$base"
}

# --- whole-program cases --------------------------------------------------------------------
results=()

run_case() {
    local c=$1 program input kind output answers goal title
    describe_case "$c"
    program=$build/$program
    local folder=$work/large answer_file=$work/answers.$c input_bytes
    printf "$answers" >"$answer_file"
    input_bytes=$(file_size "$folder/$input")

    local goal_text="goal: program <= $goal x floor"
    [ "$goal" = none ] && goal_text="no goal"
    echo "== $c: $title ($goal_text)"
    echo "   input:     $folder/$input, $input_bytes bytes"
    echo "   made by:   $generator $kind $large_bytes $input"
    echo "   reproduce: cd $folder && printf '$answers' | $program"
    echo "   (the folder stays for that with: BENCH_KEEP=1 $script $build $c)"

    rm -f "$folder/$output" "$folder/floor.out"
    local program_times=() floor_times=() rss_values=() output_bytes=0 i failed=0
    for ((i = 1; i <= runs; i++)); do
        measure "$folder" "$answer_file" "$work/log.$c" "$program"
        program_times+=("$wall")
        rss_values+=("$rss")
        if [ "$status" -ne 0 ]; then
            failed=$status
            echo "   run $i: exit status $status$([ "$status" -eq 137 ] && echo " (killed after $timeout s?)"); its output ends with:"
            tail -c 400 "$work/log.$c" | sed 's/^/      /'
            echo
        fi
        output_bytes=$(file_size "$folder/$output")
        measure "$folder" /dev/null "$work/log.dd" dd if="$input" of=/dev/null bs=2048
        local read_wall=$wall
        measure "$folder" /dev/null "$work/log.dd" \
            dd if=/dev/zero of=floor.out bs=2048 count="$output_bytes" iflag=count_bytes
        floor_times+=("$(awk -v a="$read_wall" -v b="$wall" 'BEGIN {printf "%.6f", a + b}')")
    done
    [ "$output_bytes" -eq 0 ] && echo "   note: the program wrote no $output"
    echo "   floor:     cd $folder && dd if=$input of=/dev/null bs=2048 &&" \
        "dd if=/dev/zero of=floor.out bs=2048 count=$output_bytes iflag=count_bytes"
    echo "   output:    $output, $output_bytes bytes"

    # The same kind of input at 1 MiB: memory must not grow with the input.
    local small_rss=() small_input_bytes
    small_input_bytes=$(file_size "$work/small/$input")
    for ((i = 1; i <= small_runs; i++)); do
        measure "$work/small" "$answer_file" "$work/log.$c.small" "$program"
        small_rss+=("$rss")
    done
    rm -f "$folder/$output" "$folder/floor.out" "$work/small/$output"

    local p f ratio rate peak small_peak
    p=$(median "${program_times[@]}")
    f=$(median "${floor_times[@]}")
    ratio=$(awk -v p="$p" -v f="$f" 'BEGIN {if (f > 0) printf "%.2f", p / f; else print "n/a"}')
    rate=$(awk -v b="$input_bytes" -v p="$p" 'BEGIN {if (p > 0) printf "%.1f", b / p / 1e6; else print "n/a"}')
    peak=$(median "${rss_values[@]}")
    small_peak=$(median "${small_rss[@]}")
    echo "   program s: ${program_times[*]}  median $p"
    echo "   floor s:   ${floor_times[*]}  median $f"
    echo "   ratio $ratio (${goal_text%% x floor}), $rate MB/s," \
        "peak RSS $peak KiB ($small_input_bytes-byte input: $small_peak KiB; medians of the runs)"
    echo
    local verdict=measured
    [ "$output_bytes" -eq 0 ] && verdict="no output written"
    [ "$failed" -ne 0 ] && verdict="exit status $failed"
    results+=("$c|$p|$f|$ratio|$goal|$rate|$peak|$small_peak|$verdict")
}

print_table() {
    echo "| case | median program s | median floor s | ratio | goal | MB/s | peak RSS large | peak RSS 1 MB |"
    echo "|---|---|---|---|---|---|---|---|"
    local r c p f ratio goal rate peak small verdict
    for r in "${results[@]}"; do
        IFS='|' read -r c p f ratio goal rate peak small verdict <<<"$r"
        [ "$goal" = none ] || goal="<= $goal"
        printf '| %s | %.3f | %.3f | %s | %s | %s | %s KiB | %s KiB |\n' \
            "$c" "$p" "$f" "$ratio" "$goal" "$rate" "$peak" "$small"
    done
    echo
    echo "Goals (met or not; the figures above decide nothing here):"
    for r in "${results[@]}"; do
        IFS='|' read -r c p f ratio goal rate peak small verdict <<<"$r"
        if [ "$verdict" != measured ]; then
            echo "- $c: not judged ($verdict)"
            continue
        fi
        awk -v c="$c" -v r="$ratio" -v g="$goal" -v big="$peak" -v small="$small" 'BEGIN {
            d = big - small; if (d < 0) d = -d
            time = g == "none" ? "has no goal" : (r != "n/a" && r + 0 <= g + 0) ? "met" : "not met"
            printf "- %s: time %s (ratio %s, goal %s); memory %s (%d KiB apart, goal <= 64; peak %d KiB, goal < 4096)\n",
                c, time, r, g == "none" ? "none" : "<= " g,
                (d <= 64 && big < 4096 && small < 4096) ? "met" : "not met", d, big
        }'
    done
}

want() {
    local c
    for c in "${cases[@]}"; do [ "$c" = "$1" ] && return 0; done
    return 1
}

echo "run_bench: $(date -u '+%Y-%m-%d %H:%M:%S UTC'), $(nproc) processors, build $build"
want micro && run_micro
want folder && run_folder

program_cases=()
for c in raw6 raw6_keep rawint map closed; do want "$c" && program_cases+=("$c"); done
[ ${#program_cases[@]} -eq 0 ] && exit 0

for tool in "$runner" "$generator" "$build/tri2brush" "$build/brush2tri"; do
    if [ ! -x "$tool" ]; then
        echo "run_bench: $tool is missing; build with -DWITH_BENCH=ON first (./run bench)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/run_bench.XXXXXX") || exit 1
if [ "${BENCH_KEEP:-0}" = 1 ]; then
    trap 'echo "run_bench: kept $work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/large" "$work/small"

# The inputs, one output and the floor file at once; the output of a whole-number RAW file is
# about twice its size.
kinds=()
for c in "${program_cases[@]}"; do
    describe_case "$c"
    case " ${kinds[*]:-} " in *" $kind "*) ;; *) kinds+=("$kind") ;; esac
done
need_kib=$(((${#kinds[@]} + 5) * large_bytes / 1024 + 65536))
free_kib=$(df -Pk "$work" | awk 'NR == 2 {print $4}')
if [ "${free_kib:-0}" -lt "$need_kib" ]; then
    echo "run_bench: $work has $((free_kib / 1024)) MiB free, the cases need about" \
        "$((need_kib / 1024)) MiB; set TMPDIR to a roomier folder or BENCH_MIB lower" >&2
    exit 1
fi

echo "run_bench: $runs runs per case, large inputs of $mib MiB, in $work ($((free_kib / 1024)) MiB free)"
measure "$work" /dev/null /dev/null /bin/true
echo "run_bench: the runner itself peaks at $rss KiB (Linux counts it into every child's peak)"
for c in "${program_cases[@]}"; do
    describe_case "$c"
    [ -f "$work/large/$input" ] && continue
    "$generator" "$kind" "$large_bytes" "$work/large/$input" || exit 1
    "$generator" "$kind" "$small_bytes" "$work/small/$input" || exit 1
done
echo

for c in "${program_cases[@]}"; do run_case "$c"; done
print_table
