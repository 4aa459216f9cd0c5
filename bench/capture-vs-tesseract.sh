#!/usr/bin/env bash
# A capture's whole time against one bare Tesseract recognition of the same image with the
# same languages, side by side in one run: per image the two take turns (ours, bare, ours,
# bare ...), and the ratio of their medians is printed per image and as the median over the
# images. Whole-process figures from /usr/bin/time: wall seconds and cpu (user + sys) seconds.
# The characters each read (blanks aside) are printed too: where the bare run reads under half
# of what ours does, its time is mostly loading its data, not reading the image; such images
# are marked "*" and the summary also gives the median and the count over 1.3x without them.
#
# usage: bench/capture-vs-tesseract.sh [IMAGE ...]
#   IMAGE   default: the screen captures among the test fixtures
# environment:
#   DRIVER   default build/tools/vozudozev-extract, run as a capture runs: --engine auto
#   BASELINE another driver (an earlier build) timed in the same turns, for a before/after
#            table from one run: its figures and ratios are printed after ours
#   RUNS     counted runs of each command per image (default 3), after one warm-up each
#   THREADS  OMP_THREAD_LIMIT for both (default 1: the library runs Tesseract on one
#            thread; "" leaves Tesseract's own default, its threads, to the bare run)
#   CPUS     processors both may run on, as taskset takes them ("0": one core); default all
set -euo pipefail
cd "$(dirname "$0")/.."
driver=${DRIVER:-build/tools/vozudozev-extract}
baseline=${BASELINE:-}
runs=${RUNS:-3}
langs=vie+deu+eng  # what the document recogniser asks for ("vi", "en")
if [[ -n ${THREADS-1} ]]; then export OMP_THREAD_LIMIT=${THREADS-1}; else unset OMP_THREAD_LIMIT; fi
pin=()
if [[ -n ${CPUS:-} ]]; then pin=(taskset -c "$CPUS"); fi
images=("$@")
if ((${#images[@]} == 0)); then
    images=(tests/fixtures/screen/*.png)
fi

# Wall and cpu seconds of one run of a command.
timed() {
    local out
    out=$(mktemp)
    /usr/bin/time -o "$out" -f '%e %U %S' "$@" >/dev/null 2>&1 || true
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$out"
    rm -f "$out"
}

# Non-blank characters a command writes.
characters() { "$@" 2>/dev/null | tr -d '[:space:]' | LC_ALL=C.UTF-8 wc -m; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [[ -n $baseline ]]; then
    printf '%-34s %15s %15s %13s %11s %15s %13s\n' image "ours wall/cpu" "bare wall/cpu" "ratio w/c" "chars o/b" \
        "base wall/cpu" "base ratio"
else
    printf '%-34s %15s %15s %13s %11s\n' image "ours wall/cpu" "bare wall/cpu" "ratio w/c" "chars o/b"
fi
ratios=$(mktemp)
readRatios=$(mktemp)
baseRatios=$(mktemp)
for image in "${images[@]}"; do
    ours=("${pin[@]}" "$driver" --engine auto "$image")
    bare=("${pin[@]}" tesseract "$image" - --psm 6 -l "$langs")
    base=("${pin[@]}" "$baseline" --engine auto "$image")
    timed "${ours[@]}" >/dev/null
    timed "${bare[@]}" >/dev/null
    a=$(mktemp)
    b=$(mktemp)
    c=$(mktemp)
    for ((i = 0; i < runs; ++i)); do
        timed "${ours[@]}" >>"$a"
        timed "${bare[@]}" >>"$b"
        if [[ -n $baseline ]]; then timed "${base[@]}" >>"$c"; fi
    done
    aw=$(cut -d' ' -f1 "$a" | median)
    ac=$(cut -d' ' -f2 "$a" | median)
    bw=$(cut -d' ' -f1 "$b" | median)
    bc=$(cut -d' ' -f2 "$b" | median)
    ratio() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%.2f", (y > 0 ? x / y : 0) }'; }
    rw=$(ratio "$aw" "$bw")
    rc=$(ratio "$ac" "$bc")
    echo "$rw $rc" >>"$ratios"
    oursRead=$(characters "${pin[@]}" "$driver" --engine auto --format tsv "$image")
    bareRead=$(characters "${bare[@]}")
    mark=" "
    if ((2 * bareRead < oursRead)); then mark="*"; else echo "$rw $rc" >>"$readRatios"; fi
    line=$(printf '%-34s %7.2f/%-7.2f %7.2f/%-7.2f %6s/%-6s %5d/%-4d%s' "$(basename "$image")" "$aw" "$ac" "$bw" "$bc" \
        "$rw" "$rc" "$oursRead" "$bareRead" "$mark")
    if [[ -n $baseline ]]; then
        cw=$(cut -d' ' -f1 "$c" | median)
        cc=$(cut -d' ' -f2 "$c" | median)
        echo "$(ratio "$cw" "$bw") $(ratio "$cc" "$bc")" >>"$baseRatios"
        line+=$(printf ' %7.2f/%-7.2f %6s/%-6s' "$cw" "$cc" "$(ratio "$cw" "$bw")" "$(ratio "$cc" "$bc")")
    fi
    rm -f "$a" "$b" "$c"
    echo "$line"
done
summary=$(printf '%-34s %31s %6s/%-6s' "median of ${#images[@]} images" "" "$(cut -d' ' -f1 "$ratios" | median)" \
    "$(cut -d' ' -f2 "$ratios" | median)")
if [[ -n $baseline ]]; then
    summary+=$(printf ' %15s %6s/%-6s' "" "$(cut -d' ' -f1 "$baseRatios" | median)" "$(cut -d' ' -f2 "$baseRatios" | median)")
fi
echo "$summary"
over() { awk -v n=0 '$1 > 1.3 { ++n } END { print n }'; }
printf '%-34s %31s %6s/%-6s   over 1.3x wall: %s of %s\n' "median where bare read (not *)" "" \
    "$(cut -d' ' -f1 "$readRatios" | median)" "$(cut -d' ' -f2 "$readRatios" | median)" "$(over <"$readRatios")" \
    "$(wc -l <"$readRatios")"
printf '%-34s %45s %s of %s\n' "all images" "over 1.3x wall:" "$(over <"$ratios")" "${#images[@]}"
largest() { sort -n | tail -1; }
printf '%-34s %31s %6s/%-6s\n' "largest ratio" "" "$(cut -d' ' -f1 "$ratios" | largest)" "$(cut -d' ' -f2 "$ratios" | largest)"
rm -f "$ratios" "$baseRatios" "$readRatios"
