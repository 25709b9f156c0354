#!/bin/sh
# User stories end to end: the real Fyx.exe on a private Xvfb, driven only by
# real key and mouse events through X (xdotool), from a program folder made
# fresh for the run. Each story checks the disk and leaves a picture in
# build/stories/. Ends with "N passed, N failed" and fails when one did.
#   scripts/stories.sh
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/xvfb.sh"
build="$top/build/x86_64"
[ -x "$build/bin/Fyx.exe" ] || { echo "stories.sh: no build in $build (run scripts/build.sh x86_64)"; exit 1; }
command -v xdotool >/dev/null || { echo "stories.sh: xdotool missing (run scripts/setup.sh)"; exit 1; }
shots="$build/../stories"
rm -rf "$shots"; mkdir -p "$shots"; shots=$(cd "$shots" && pwd)
export WINEPREFIX="$build/wineprefix"
work=$(mktemp -d /tmp/fyx-stories.XXXXXX)
# The recycle bin of wine is the XDG trash: a private one to look into.
export XDG_DATA_HOME="$work/xdg"
prog="$work/Fyx"
. "$top/stories/lib.sh"
. "$top/stories/stories.sh"

cleanup() {
  [ -n "$fyx_pid" ] && kill "$fyx_pid" 2>/dev/null
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  fyx_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the release files only, no settings of earlier runs.
mkdir -p "$prog" "$XDG_DATA_HOME"
(cd "$build/bin" && tar cf - --exclude='*.ini' .) | (cd "$prog" && tar xf -)
make_folders

fyx_start_xvfb
"$build/wine-run.sh" cmd /c exit >/dev/null 2>&1 </dev/null || true

for s in $STORIES; do run_story "$s"; done
echo "pictures of the stories: $shots"
echo "stories: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
