#!/usr/bin/env bash
# Runs a command while `n` busy loops keep as many processors busy, each ended with the
# command or after `seconds` at the latest: the benchmarks' figures under load.
#   bench/with-load.sh N SECONDS command [argument ...]
set -uo pipefail
if (($# < 3)); then
  echo "usage: with-load.sh N SECONDS command [argument ...]" >&2
  exit 2
fi
n=$1 seconds=$2
shift 2
pids=()
for _ in $(seq 1 "$n"); do
  timeout "$seconds" sh -c 'while :; do :; done' &
  pids+=($!)
done
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
"$@"
