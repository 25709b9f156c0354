#!/bin/sh
# Benchmark of the pack/unpack tool under wine: fyxarc against the bare
# library calls over a generated ~200 MB tree (ZIP unpack, stored RAR unpack,
# pack, and a one-file ZIP for the fixed cost). Three rounds in turn; prints
# median seconds and ratios. Needs a configured x86_64 build.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/x86_64"
. "$top/scripts/xvfb.sh"
cmake --build "$build" --target arc_bench
export WINEPREFIX="$build/wineprefix"
cleanup() {
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
  fyx_stop_xvfb
}
trap cleanup EXIT
fyx_start_xvfb
"$build/wine-run.sh" "$build/tests/arc_bench.exe"
