# Sourced by scripts/stories.sh: the folders the stories work in and the
# stories themselves, in the order a user would try them. Coordinates are
# those of the main window maximized on the 1280x1024 screen.

# FYX_STORIES picks some (setup first) while a story is being written.
STORIES=${FYX_STORIES:-"setup browse select_and_copy copy_single move make_directory rename delete_for_good
 delete_to_recycle_bin new_file archive options command_line favourites restart"}

L="$work/Left"
R="$work/Right"
bytes() { head -c "$1" /dev/urandom >"$2"; }
make_folders() {
  mkdir -p "$L/docs" "$L/music" "$R" "$work/unpacked"
  printf 'first\r\n' >"$L/docs/a.txt"
  printf 'second\r\n' >"$L/docs/b.txt"
  printf 'Shopping list\r\nbread\r\n' >"$L/notes.txt"
  printf 'things to do\r\n' >"$L/todo.txt"
  bytes 30000 "$L/report.doc"
  bytes 1200 "$L/pic1.jpg"; bytes 2300 "$L/pic2.jpg"; bytes 3400 "$L/pic3.jpg"
  # Large enough that the copy tool's window stays a moment.
  bytes 120000000 "$L/video.bin"
  bytes 5000 "$L/keep1.dat"; bytes 6000 "$L/keep2.dat"
  bytes 7000 "$L/single.dat"
  bytes 800 "$L/old.txt"; bytes 900 "$L/trash.txt"
  mkdir -p "$L/pack"; bytes 4000 "$L/pack/one.bin"; bytes 9000 "$L/pack/two.bin"
  mkdir -p "$L/pack/sub"; printf 'deep\r\n' >"$L/pack/sub/deep.txt"
}

# Screen points (maximized window at -4,-4).
MENU_SELECT="98 28"
MENU_CONFIGURATION="277 28"
MENU_OPTIONS="280 48"
BUTTON_PACK="209 50"
BUTTON_UNPACK="232 50"
LEFT_FAVORITES="535 79"
COMMAND_LINE="313 988"
at() { xdotool mousemove $1 click 1; }

k() { keys "$fyx_window" "$@"; sleep 0.4; }
pixel() {  # x y: the colour there now, as #RRGGBB
  import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}
# Quick search jumps to the next name with that first letter: from the top,
# the letter pressed count times.
to_entry() {  # letter [count]
  k Home; i=0; while [ $i -lt "${2:-1}" ]; do k "$1"; i=$((i + 1)); done
}
# The first visible window other than the main window: a dialog or a tool.
other_window() {
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$w" = "$fyx_window" ] || { echo "$w"; return 0; }
  done
  return 1
}
dialog() {  # [seconds]: waits for it; prints its id
  n=$(( ${1:-10} * 10 )) i=0
  until other_window; do sleep 0.1; i=$((i + 1)); [ $i -lt $n ] || return 1; done
}
# Answers a one-line dialog: its text replaced by the given one, then Enter.
answer_line() {  # text
  d=$(dialog) || { fail "no dialog"; return 1; }
  keys "$d" Home shift+End; type_text "$d" "$1"; sleep 0.2; keys "$d" Return; sleep 0.8
}

# A tool's window (by class) appears and goes; files may already be there.
watch_tool() {  # class seconds
  seen=0 i=0 n=$(( $2 * 20 ))
  while [ $i -lt $n ]; do
    if [ -n "$(windows_of "$1")" ]; then seen=1; elif [ $seen = 1 ]; then return 0; fi
    # Questions of the tool (overwrite, create) are answered with their default.
    sleep 0.05; i=$((i + 1))
  done
  [ $seen = 1 ] && { step="$1 window still open after $2 s"; return 1; }
  step="$1 window never seen"; return 1
}

story_setup() {
  step="first start"; check "Fyx shows its window" start_fyx || return 1
  step="first close"; check "Fyx closes" close_fyx || return 1
  check "Fyx wrote Fyx.ini" test -f "$prog/Fyx.ini" || return 1
  set_setting PotClosing 0 && set_setting PotDelRec 0 &&
    set_setting FYXLeftWinPath "$(winpath "$L")" && set_setting FYXRightWinPath "$(winpath "$R")" || { fail "settings"; return 1; }
  step="start in the story folders"; check "Fyx shows its window" start_fyx || return 1
  shot setup
}

story_browse() {
  step="quick search d, Enter"; to_entry d; k Return
  step="F7 inside the folder"; k F7
  answer_line inside || return 1
  check "docs/inside made" test -d "$L/docs/inside" || return 1
  shot browse-in
  step="Backspace"; k BackSpace; k F7
  answer_line outside || return 1
  check "outside made beside docs" test -d "$L/outside" || return 1
  shot browse-back
  rmdir "$L/outside" "$L/docs/inside"
}

# Insert on one file, a group by extension from the Select menu, F5 with the
# dialog confirmed: the copy tool shows and ends, the right panel has them.
story_select_and_copy() {
  step="Insert on todo.txt"; to_entry t; k Insert
  step="Select > Select > Group"; at "$MENU_SELECT"; sleep 0.5
  xdotool mousemove 120 50; sleep 0.6; xdotool mousemove 260 50 mousemove 280 108 click 1; sleep 0.6
  answer_line jpg || return 1
  shot select
  step="F5 on the selection"; k F5
  d=$(dialog) || { fail "no copy dialog"; return 1; }
  keys "$d" Return
  check "$step" watch_tool fyxmover 20 || return 1
  sleep 1
  for f in todo.txt pic1.jpg pic2.jpg pic3.jpg; do
    check "$f copied" cmp -s "$L/$f" "$R/$f" || return 1
  done
  check "nothing else copied" test "$(ls "$R" | wc -l)" = 4 || return 1
  shot copy-selection
}

# F5 on the file under the cursor, a large one: the tool window is seen.
story_copy_single() {
  step="F5 on video.bin"; to_entry v; k F5
  d=$(dialog) || { fail "no copy dialog"; return 1; }
  keys "$d" Return
  check "$step" watch_tool fyxmover 60 || return 1
  sleep 1
  check "video.bin copied" cmp -s "$L/video.bin" "$R/video.bin" || return 1
  shot copy-single
  rm -f "$R/video.bin"
}

story_move() {
  step="Insert keep1 and keep2, F6"; to_entry k; k Insert Insert
  k F6; d=$(dialog) || { fail "no move dialog"; return 1; }
  keys "$d" Return
  check "$step" watch_tool fyxmover 20 || return 1; sleep 1
  for f in keep1.dat keep2.dat; do
    check "$f moved" test -f "$R/$f" -a ! -e "$L/$f" || return 1
  done
  step="F6 on single.dat"; to_entry s; k F6
  d=$(dialog) || { fail "no move dialog"; return 1; }
  keys "$d" Return
  check "$step" watch_tool fyxmover 20 || return 1; sleep 1
  check "single.dat moved" test -f "$R/single.dat" -a ! -e "$L/single.dat" || return 1
  shot move
}

story_make_directory() {
  step="F7 with a name with spaces"; k F7
  answer_line 'New folder 1' || return 1
  check "folder made" test -d "$L/New folder 1" || return 1
  shot make-directory
}

story_rename() {
  step="F2 on old.txt"; to_entry o; k F2
  answer_line 'renamed.txt' || return 1
  check "renamed" test -f "$L/renamed.txt" -a ! -e "$L/old.txt" || return 1
  shot rename
}

# F8 asks (the recycle bin box off by the settings): gone for good.
story_delete_for_good() {
  step="F8 on renamed.txt"; to_entry r; k F8
  d=$(dialog) || { fail "no delete dialog"; return 1; }
  shot delete-dialog
  keys "$d" Return
  check "$step" watch_tool fyxerase 20 || return 1; sleep 1
  check "renamed.txt gone" test ! -e "$L/renamed.txt" || return 1
  check "not in the recycle bin" test ! -e "$XDG_DATA_HOME/Trash/files/renamed.txt" || return 1
  shot delete-for-good
}

# Shift+F8 sends it to the recycle bin (the XDG trash under wine).
story_delete_to_recycle_bin() {
  step="Shift+F8 on trash.txt"; to_entry t 2; k shift+F8
  i=0 seen=0
  while [ $i -lt 100 ]; do
    [ -e "$L/trash.txt" ] || break
    # The system's own question, when it asks, is answered yes.
    d=$(other_window) && { [ $seen = 1 ] || shot recycle-question; seen=1; keys "$d" Return; }
    sleep 0.2; i=$((i + 1))
  done
  sleep 1
  check "trash.txt gone" test ! -e "$L/trash.txt" || return 1
  check "trash.txt in the recycle bin" test -f "$XDG_DATA_HOME/Trash/files/trash.txt" || return 1
  shot delete-to-recycle-bin
}

story_new_file() {
  step="Shift+F4"; k shift+F4
  answer_line 'fresh.txt' || return 1
  check "fresh.txt made empty" test -f "$L/fresh.txt" -a ! -s "$L/fresh.txt" || return 1
  # The editor it opens is closed again.
  step="editor"; i=0
  while [ $i -lt 50 ]; do
    n=$(windows_of notepad | head -n 1); [ -n "$n" ] && break; sleep 0.2; i=$((i + 1))
  done
  shot new-file
  [ -n "$n" ] && keys "$n" alt+F4 && sleep 0.5
  xdotool windowactivate --sync "$fyx_window" 2>/dev/null
  return 0
}
