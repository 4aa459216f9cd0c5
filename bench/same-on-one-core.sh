#!/usr/bin/env bash
# Whether a capture's output is the same on one core as on all of them: the page's bands and
# re-reads are read side by side only where there are processors for it, and must make the
# same table either way. Prints each image as "same" or "DIFFERS" (the run's elapsed time
# aside) and exits non-zero when any differs.
#
# usage: bench/same-on-one-core.sh IMAGE ...
#   DRIVER   default build/tools/vozudozev-extract, run as a capture runs: --engine auto
set -euo pipefail
cd "$(dirname "$0")/.."
driver=${DRIVER:-build/tools/vozudozev-extract}
differ=0
for image in "$@"; do
    one=$(taskset -c 0 "$driver" --engine auto "$image" 2>/dev/null | grep -v '"elapsed_ms"' || true)
    all=$("$driver" --engine auto "$image" 2>/dev/null | grep -v '"elapsed_ms"' || true)
    if [[ "$one" == "$all" ]]; then
        echo "same     $(basename "$image")"
    else
        echo "DIFFERS  $(basename "$image")"
        differ=1
    fi
done
exit "$differ"
