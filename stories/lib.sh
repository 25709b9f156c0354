# Sourced by scripts/stories.sh: Fyx under a private Xvfb, driven through X.
# Needs: top, build, prog, work, shots set by the caller.

# Wine sees the Linux root as drive Z:.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

story=""
step=""
failed_here=0
passed=0
failed=0
skipped=0

# The failing step prints the picture of the moment and marks the story.
fail() {
  failed_here=1
  s="$shots/$story-failed.png"
  import -window root "$s" 2>/dev/null || true
  echo "FAIL: $story: step \"$step\": $*"
  echo "      screenshot: $s"
}
check() {  # check "what" command...
  what=$1; shift
  "$@" || { fail "$what"; return 1; }
}
skip() { echo "SKIP: $1: $2 not built"; skipped=$((skipped + 1)); }

# Runs one story function; a story returns non-zero at its first failing step.
run_story() {
  story=$1 step="start" failed_here=0
  echo "story: $story"
  # After a failed story the next one starts Fyx again.
  if [ "$story" != setup ] && { [ -z "$fyx_pid" ] || ! kill -0 "$fyx_pid" 2>/dev/null; }; then
    start_fyx || { fail "Fyx did not start again"; failed=$((failed + 1)); return; }
  fi
  if "story_$story" && [ $failed_here = 0 ]; then
    passed=$((passed + 1))
  else
    [ $failed_here = 1 ] || fail "returned early"
    failed=$((failed + 1))
    # Whatever the story left open goes, so the next one starts clean.
    stop_fyx_hard
  fi
}

windows_of() { xdotool search --onlyvisible --class "$1" 2>/dev/null; }
first_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# Waits until a window with this title shows; prints its id.
wait_window() {  # title-regex [seconds]
  n=$(( ${2:-10} * 10 )) i=0
  while [ $i -lt $n ]; do
    w=$(first_window "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1; i=$((i + 1))
  done
  return 1
}
wait_gone() {  # window-id [seconds]
  n=$(( ${2:-10} * 10 )) i=0
  while xdotool getwindowname "$1" >/dev/null 2>&1; do
    sleep 0.1; i=$((i + 1)); [ $i -lt $n ] || return 1
  done
  # A window that is only hidden counts as gone too.
  return 0
}
wait_for() {  # seconds command...
  n=$(( $1 * 10 )) i=0; shift
  until "$@"; do sleep 0.1; i=$((i + 1)); [ $i -lt $n ] || return 1; done
}

# Real keys (XTEST) to a window: it gets the focus first. With no window
# manager there is no activation to ask for, and keys sent to a window
# (XSendEvent) are not real input.
keys() {  # window keys...
  w=$1; shift
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key --delay 60 "$@"
}
type_text() {  # window text
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool type --delay 30 "$2"
}
# A click at a point of a window (coordinates inside it).
click() {  # window x y [button]
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

fyx_pid=""
fyx_window=""
start_fyx() {
  (cd "$prog" && exec "$build/wine-run.sh" "$prog/Fyx.exe" >/dev/null 2>&1 </dev/null) &
  fyx_pid=$!
  fyx_window=$(wait_window '^Fyx 1\.2' 60) || { fyx_window=""; return 1; }
  sleep 1.5
}
close_fyx() {
  [ -n "$fyx_pid" ] || return 0
  keys "$fyx_window" alt+F4
  i=0
  while kill -0 "$fyx_pid" 2>/dev/null; do
    sleep 0.3; i=$((i + 1))
    q=$(first_window '^Fyx$')
    # The close question: Cancel is the default button, go to OK first.
    [ -n "$q" ] && keys "$q" shift+Tab Return
    [ $i -lt 60 ] || return 1
  done
  wait "$fyx_pid" 2>/dev/null || true
  fyx_pid=""
}
stop_fyx_hard() {
  if [ -n "$fyx_pid" ]; then
    close_fyx || { kill "$fyx_pid" 2>/dev/null; wait "$fyx_pid" 2>/dev/null; }
    fyx_pid=""
  fi
  # Tools and dialogs a failed story left behind end with this prefix's session.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
}

shot() {  # name: the main window as it is now
  import -window root -crop "$(xdotool getwindowgeometry "$fyx_window" | awk '/Geometry/{print $2}')+0+0" "$shots/$1.png" 2>/dev/null \
    || import -window root "$shots/$1.png"
}

# One setting of "Fyx.ini" (written by Fyx when it closes).
set_setting() {
  key=$1 value=$2
  grep -q "^$key:* " "$prog/Fyx.ini" || { echo "no $key in Fyx.ini"; return 1; }
  sed -i "s|^\($key:*\) .*\$|\1 $(printf '%s' "$value" | sed 's/[\\&|]/\\&/g')\r|" "$prog/Fyx.ini"
}
get_setting() { sed -n "s/^$1:* \(.*\)\r\$/\1/p" "$prog/Fyx.ini"; }
