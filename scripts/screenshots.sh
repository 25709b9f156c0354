#!/bin/sh
# Makes the README's pictures from the real x86_64 build on a private Xvfb:
#   scripts/screenshots.sh [OUT_DIR]      (default: docs/pictures)
# Fyx runs from a program folder made fresh for the run and shows folders
# made for the pictures. Each picture is one step below; the steps for a tool
# at work, an archive panel and the options program say so when they cannot
# be made yet.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/xvfb.sh"
build="$top/build/x86_64"
[ -x "$build/bin/Fyx.exe" ] || { echo "screenshots.sh: no build in $build (run scripts/build.sh x86_64)"; exit 1; }
command -v xdotool >/dev/null || { echo "screenshots.sh: xdotool missing (run scripts/setup.sh)"; exit 1; }
out=${1:-$top/docs/pictures}
mkdir -p "$out"
out=$(cd "$out" && pwd)
run="$build/wine-run.sh"
export WINEPREFIX="$build/wineprefix"

work=$(mktemp -d /tmp/fyx-pictures.XXXXXX)
fyx_pid=""
cleanup() {
  [ -n "$fyx_pid" ] && kill "$fyx_pid" 2>/dev/null || true
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  fyx_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# Wine sees the Linux root as drive Z:.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# The program folder: the release files only, no settings of earlier runs.
prog="$work/Fyx"
mkdir -p "$prog"
(cd "$build/bin" && find . -maxdepth 1 -type f \( -iname '*.exe' -o -iname '*.dll' \) -exec cp {} "$prog/" \;)
[ -d "$build/bin/Language" ] && cp -r "$build/bin/Language" "$prog/"

# Folders to show: an everyday folder on the left, a long one on the right.
left="$work/Documents"
right="$work/Photos 2024"
mkdir -p "$left/Letters" "$left/Projects" "$left/Recipes" "$right"
printf 'Shopping list\r\nbread\r\nmilk\r\n' >"$left/notes.txt"
head -c 48000 /dev/zero | tr '\0' 'r' >"$left/annual report.doc"
head -c 7300 /dev/zero | tr '\0' 'b' >"$left/budget.csv"
head -c 2100 /dev/zero | tr '\0' 't' >"$left/todo.txt"
head -c 350000 /dev/zero | tr '\0' 'p' >"$left/presentation.ppt"
printf 'a long name pushes the other columns' >"$left/minutes of the neighbourhood association meeting, spring.txt"
(cd "$left" && zip -q -r "letters.zip" Letters notes.txt todo.txt)
i=1
while [ $i -le 62 ]; do
  head -c $((i * 37000)) /dev/zero >"$right/$(printf 'IMG_%04d.jpg' $((i + 4100)))"
  i=$((i + 1))
done

fyx_start_xvfb
"$run" cmd /c exit >/dev/null 2>&1 </dev/null || true

# Starts Fyx from the program folder; sets fyx_window to its X window.
start_fyx() {
  (cd "$prog" && "$run" "$prog/Fyx.exe" >/dev/null 2>&1 </dev/null) &
  fyx_pid=$!
  i=0
  until fyx_window=$(xdotool search --name '^Fyx 1\.2' 2>/dev/null | head -n 1) && [ -n "$fyx_window" ]; do
    sleep 0.5; i=$((i + 1))
    [ $i -lt 120 ] || { echo "screenshots.sh: Fyx did not show its window"; exit 1; }
  done
  sleep 2
}

# Closes Fyx as a user does: Alt+F4, and OK to the close question if asked.
close_fyx() {
  xdotool windowactivate --sync "$fyx_window" 2>/dev/null || true
  xdotool windowfocus --sync "$fyx_window" 2>/dev/null; xdotool key alt+F4
  i=0
  while kill -0 "$fyx_pid" 2>/dev/null; do
    sleep 0.5; i=$((i + 1))
    question=$(xdotool search --name '^Fyx$' 2>/dev/null | head -n 1)
    if [ -n "$question" ]; then
      # Cancel is the default button: go to OK first.
      xdotool windowactivate --sync "$question" 2>/dev/null || true
      xdotool windowfocus --sync "$question" 2>/dev/null; xdotool key shift+Tab Return
    fi
    [ $i -lt 40 ] || { echo "screenshots.sh: Fyx did not close"; exit 1; }
  done
  wait "$fyx_pid" 2>/dev/null || true
  fyx_pid=""
}

# One setting of "Fyx.ini" (written by Fyx when it closes).
set_setting() {
  key=$1 value=$2
  grep -q "^$key:* " "$prog/Fyx.ini" || { echo "screenshots.sh: no $key in Fyx.ini"; exit 1; }
  sed -i "s|^\($key:*\) .*\$|\1 $(printf '%s' "$value" | sed 's/[\\&|]/\\&/g')\r|" "$prog/Fyx.ini"
}

shot() {
  import -window "$fyx_window" "$out/$1"
  echo "picture: $out/$1"
}

picture_main_window() {
  start_fyx
  close_fyx
  [ -f "$prog/Fyx.ini" ] || { echo "screenshots.sh: Fyx wrote no Fyx.ini"; exit 1; }
  set_setting PotClosing 0
  set_setting FYXLeftWinPath "$(winpath "$left")"
  set_setting FYXRightWinPath "$(winpath "$right")"
  set_setting FYXWindowLeft 0
  set_setting FYXWindowTop 0
  set_setting FYXWindowRight 1000
  set_setting FYXWindowBottom 700
  start_fyx
  # The cursor a few rows down, on a file, as in everyday use.
  xdotool windowactivate --sync "$fyx_window" 2>/dev/null || true
  xdotool windowfocus --sync "$fyx_window" 2>/dev/null; xdotool key Down Down Down Down Down Insert Insert
  sleep 1
  shot main-window.png
  close_fyx
}

# Hook still open: a tool at work. The copy tool's window is found by its
# class while it copies, but a picture of the screen taken then does not show
# it yet; the picture comes once that is understood.
picture_tool_at_work() { echo "not made yet: a tool at work (tool-at-work.png)"; }
# The left panel inside letters.zip, entered with Enter like a folder.
picture_archive_panel() {
  start_fyx
  xdotool windowfocus --sync "$fyx_window" 2>/dev/null || true
  xdotool key --delay 80 Home l l Return; sleep 1.5
  shot archive-panel.png
  close_fyx
}
# Hook still open: the options program (merged on a helper branch; its
# picture comes with the README update).
picture_options() { echo "not made yet: the options program (options.png)"; }

picture_main_window
picture_tool_at_work
picture_archive_panel
picture_options
