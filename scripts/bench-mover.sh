#!/bin/sh
# Benchmark of the copy/move tool under wine (a separate command, not a test):
# fyxmover from its start to its end report against a bare copy loop with the
# same flags, on a generated tree of ~512 MiB. scripts/bench-mover.sh [rounds]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/xvfb.sh"
cmake --build "$top/build/x86_64" --target fyxmover_bench fyxmover ask plugin fsk
export WINEPREFIX="$top/build/x86_64/wineprefix"
cleanup() {
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
  fyx_stop_xvfb
}
trap cleanup EXIT
fyx_start_xvfb
"$top/build/x86_64/wine-run.sh" "$top/build/x86_64/tests/fyxmover_bench.exe" "${1:-3}"
