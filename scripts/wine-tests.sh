#!/bin/sh
# Runs the built x86_64 tests under wine on a private Xvfb, with the small
# drive mounted when root; leaves no process behind. Arguments go to ctest.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/xvfb.sh"
export WINEPREFIX="$top/build/x86_64/wineprefix"
small="$top/build/x86_64/smalldrive"
cleanup() {
  rm -f "$WINEPREFIX/dosdevices/x:" "$WINEPREFIX/dosdevices/y:"
  if mountpoint -q "$small" 2>/dev/null; then umount "$small" || true; fi
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w 2>/dev/null || true
  fyx_stop_xvfb
}
trap cleanup EXIT
fyx_start_xvfb
# The first program makes the prefix when it is missing; a persistent server
# can only start in an existing prefix, so it comes after the first one ended.
"$top/build/x86_64/wine-run.sh" cmd /c exit >/dev/null 2>&1 </dev/null || true
WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w 2>/dev/null || true
WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -p 2>/dev/null || true
# Wine's background services start with the first program of a server; started
# here with no terminal attached, they cannot hold a test's output pipe open.
"$top/build/x86_64/wine-run.sh" cmd /c exit >/dev/null 2>&1 </dev/null || true
# A small drive that really runs full, for the copy tool's fault tests:
# a 1 MiB tmpfs seen by wine as X: and, the same folder, as Y:.
mkdir -p "$small"
if [ "$(id -u)" = 0 ] && { mountpoint -q "$small" || mount -t tmpfs -o size=1m tmpfs "$small"; }; then
  ln -sfn "$small" "$WINEPREFIX/dosdevices/x:"
  ln -sfn "$small" "$WINEPREFIX/dosdevices/y:"
else
  echo "*** not root: no small drive; the small-drive fault tests will be SKIPPED ***" >&2
fi
cd "$top/build/x86_64"
status=0
ctest --output-on-failure -j2 "$@" || status=$?
# The user stories drive the real program through X on their own display.
"$top/scripts/stories.sh" || status=1
exit $status
