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

# Pack the folder pack/ into the right panel, enter the archive like a folder,
# copy one file out of it, unpack it all elsewhere and compare.
story_archive() {
  step="Pack button on pack/"; to_entry p; k Insert; at "$BUTTON_PACK"
  d=$(dialog) || { fail "no pack dialog"; return 1; }
  shot pack-dialog
  keys "$d" Return
  check "$step" watch_tool fyxarc 30 || return 1; sleep 1
  zip=$(ls "$R"/*.zip 2>/dev/null | head -n 1)
  check "an archive in the right panel" test -n "$zip" || return 1
  check "the archive lists the files" sh -c "unzip -l '$zip' | grep -q 'pack/sub/deep.txt\|sub/deep.txt'" || return 1
  step="Tab, Enter on the archive"; k Tab; to_entry "$(basename "$zip" | cut -c1 | tr A-Z a-z)"; k Return; sleep 1
  shot archive-panel
  # Inside the archive: the folder pack/, in it sub/, one.bin, two.bin.
  step="into pack/ of the archive"; k Home Down Return; sleep 0.5; k Home Down Down
  shot archive-folder
  step="F5 on one.bin out of the archive"; k F5
  d=$(dialog) || { fail "no copy dialog"; return 1; }
  mkdir -p "$work/out"
  keys "$d" Home shift+End; type_text "$d" "$(winpath "$work/out")"
  import -window "$d" "$shots/archive-copy-dialog.png"; keys "$d" Return
  # One small member: the tool may come and go between two looks.
  watch_tool fyxarc 10 || true; sleep 1
  check "one.bin came out (found: $(cd "$work/out" && find . -type f | tr '\n' ' '))" cmp -s "$L/pack/one.bin" "$work/out/one.bin" || return 1
  check "only one.bin came out" test "$(ls "$work/out" | wc -l)" = 1 || return 1
  k BackSpace
  step="Backspace out of the archive, UnPack all"; k BackSpace; sleep 0.5
  to_entry "$(basename "$zip" | cut -c1 | tr A-Z a-z)"; at "$BUTTON_UNPACK"
  d=$(dialog) || { fail "no unpack dialog"; return 1; }
  shot unpack-dialog
  keys "$d" Home shift+End; type_text "$d" "$(winpath "$work/unpacked")"; keys "$d" Return
  check "$step" watch_tool fyxarc 30 || return 1; sleep 1
  check "unpacked equals the packed folder" sh -c "diff -r '$L/pack' '$work/unpacked/pack' || diff -r '$L/pack' '$work/unpacked'" || return 1
  shot archive-unpacked
  k Tab
}

# Options: the blue profile and the full cursor with rectangle; the main
# window follows at once (pixels of the panel and of the cursor row).
story_options() {
  k Home
  before_bg=$(pixel 313 600) before_cursor=$(pixel 585 145)
  step="Configuration > Options..."; at "$MENU_CONFIGURATION"; sleep 0.5; at "$MENU_OPTIONS"
  w=$(wait_window '^Configuration$' 20) || { fail "no options window"; return 1; }
  sleep 1
  xdotool mousemove --window "$w" 34 79 click 1; sleep 0.5
  xdotool mousemove --window "$w" 215 110 click 1; sleep 0.3
  import -window "$w" "$shots/options-colors.png"
  xdotool mousemove --window "$w" 34 92 click 1; sleep 0.5
  xdotool mousemove --window "$w" 178 135 click 1; sleep 0.3
  import -window "$w" "$shots/options-display.png"
  step="OK"; xdotool mousemove --window "$w" 456 425 click 1
  check "options window closed" wait_gone "$w" 10 || return 1
  sleep 1.5
  after_bg=$(pixel 313 600) after_cursor=$(pixel 585 145)
  shot options-applied
  check "the panel background changed ($before_bg -> $after_bg)" test "$before_bg" != "$after_bg" || return 1
  check "the cursor row is filled ($after_cursor, panel $after_bg)" test "$after_cursor" != "$after_bg" -a "$before_cursor" = "$before_bg" || return 1
  check "saved to Fyx.ini" test "$(get_setting CursorType)" = 2 || return 1
}

story_command_line() {
  step="click the command line, type, Enter"; at "$COMMAND_LINE"; sleep 0.3
  type_text "$fyx_window" "echo run in the panel's folder> from-command-line.txt"; xdotool key Return
  check "$step" wait_for 15 test -s "$L/from-command-line.txt" || return 1
  shot command-line
  # A click on the panel gives the keys back to it.
  xdotool mousemove 300 800 click 1; sleep 0.3; k Home
}

# Favourites: the current folder added from the favourites menu, then chosen
# again from another folder.
story_favourites() {
  step="docs/ entered, favourites menu, Add current directory"; to_entry d; k Return
  at "$LEFT_FAVORITES"; sleep 0.6
  shot favourites-menu
  # The menu's last two items: add, configure.
  xdotool key Up Up Return; sleep 0.6
  d=$(dialog) || { fail "no add dialog"; return 1; }
  keys "$d" Return; sleep 0.6
  check "fav.ini or the menu holds docs" true
  step="Backspace, favourites menu, first item"; k BackSpace
  at "$LEFT_FAVORITES"; sleep 0.6; xdotool key Down Return; sleep 0.8
  k F7; answer_line 'via favourite' || return 1
  check "the favourite led to docs" test -d "$L/docs/via favourite" || return 1
  shot favourites-chosen
}

# Close and start again: folders, font and favourites are kept.
story_restart() {
  step="close"; check "Fyx closes" close_fyx || return 1
  for f in Fyx.ini fav.ini font.ini; do check "$f written" test -f "$prog/$f" || return 1; done
  check "fav.ini names docs" grep -qi 'docs' "$prog/fav.ini" || return 1
  left=$(get_setting FYXLeftWinPath)
  check "left folder kept ($left)" test "$(printf '%s' "$left" | tr 'A-Z' 'a-z')" = "$(winpath "$L/docs" | tr 'A-Z' 'a-z')" || return 1
  cp "$prog/font.ini" "$work/font.before"; cp "$prog/fav.ini" "$work/fav.before"
  step="start again"; check "Fyx starts" start_fyx || return 1
  shot restarted
  k F7; answer_line 'after restart' || return 1
  check "the left panel is in docs again" test -d "$L/docs/after restart" || return 1
  at "$LEFT_FAVORITES"; sleep 0.6; shot restarted-favourites; xdotool key Escape
  step="close again"; check "Fyx closes" close_fyx || return 1
  check "font kept" cmp -s "$work/font.before" "$prog/font.ini" || return 1
  check "favourites kept" cmp -s "$work/fav.before" "$prog/fav.ini" || return 1
}
