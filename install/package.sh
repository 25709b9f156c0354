#!/bin/sh
# Makes the portable ZIP and the setup program of one release folder:
#   package.sh BIN_DIR OUT_DIR ARCH VERSION
# The release is our programs and libraries, the Language and Ext folders,
# a.aaa and the help files; nothing a user made there (settings, favourites) is shipped.
# Writes OUT_DIR/Fyx-VERSION-ARCH.zip, -setup.exe, -files.txt (the release)
# and -setup.txt (what makensis reports it packed into the setup).
set -e
bin=$(cd "${1:?usage: package.sh BIN_DIR OUT_DIR ARCH VERSION}" && pwd)
out=${2:?}
arch=${3:?}
version=${4:?}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
base="Fyx-$version-$arch"
list="$out/$base-files.txt"
zipfile="$out/$base.zip"
setup="$out/$base-setup.exe"

for h in manual.txt history.txt whatsnew.txt Web.url; do
  [ -f "$bin/$h" ] || { echo "package: $bin/$h is missing"; exit 1; }
done
(
  cd "$bin"
  find . -maxdepth 1 -type f \( -iname '*.exe' -o -iname '*.dll' \)
  [ -d Language ] && find ./Language -type f
  # The extension pictures and the generic-icon sample of the entry icons.
  [ -d Ext ] && find ./Ext -type f
  [ -f a.aaa ] && echo ./a.aaa
  for h in manual.txt history.txt whatsnew.txt Web.url; do echo "./$h"; done
) | sed 's|^\./||' | LC_ALL=C sort >"$list.new"

# Nothing to do when the release and the packing recipe are older than both packages.
if [ -f "$zipfile" ] && [ -f "$setup" ] && [ -f "$list" ] && cmp -s "$list" "$list.new" &&
  [ -z "$(cd "$bin" && find $(cat "$list.new") "$here/fyx.nsi" "$here/package.sh" -newer "$setup" 2>/dev/null)" ]; then
  rm -f "$list.new"
  exit 0
fi
mv "$list.new" "$list"

# Portable archive: the release folder as it is, without folder entries.
rm -f "$zipfile"
(cd "$bin" && zip -q -X -D "$zipfile" -@ <"$list")

winpath() { printf '%s' "$1" | tr / '\\'; }

# The setup's install and removal lists, one folder at a time.
files_nsh="$out/$base-files.nsh"
remove_nsh="$out/$base-remove.nsh"
: >"$files_nsh"
: >"$remove_nsh"
current=""
while IFS= read -r f; do
  dir=$(dirname "$f")
  if [ "$dir" != "$current" ]; then
    if [ "$dir" = . ]; then
      echo 'SetOutPath "$INSTDIR"' >>"$files_nsh"
    else
      printf 'SetOutPath "$INSTDIR\\%s"\n' "$(winpath "$dir")" >>"$files_nsh"
    fi
    current=$dir
  fi
  printf 'File "%s"\n' "$bin/$f" >>"$files_nsh"
  printf 'Delete "$INSTDIR\\%s"\n' "$(winpath "$f")" >>"$remove_nsh"
done <"$list"
# Folders deepest first, each removed only when empty.
sed -n 's|/[^/]*$||p' "$list" | LC_ALL=C sort -u -r | while IFS= read -r d; do
  printf 'RMDir "$INSTDIR\\%s"\n' "$(winpath "$d")" >>"$remove_nsh"
done

version4=$(echo "$version.0.0.0" | cut -d. -f1-4)
amd64=""
[ "$arch" = x86_64 ] && amd64="-DAMD64"
log="$out/$base-makensis.log"
rm -f "$setup"
if ! makensis -V4 -NOCD -DVERSION="$version" -DVERSION4="$version4" -DOUTFILE="$setup" \
  -DOUTFILE_NAME="$base-setup.exe" -DFILES_NSH="$files_nsh" -DREMOVE_NSH="$remove_nsh" $amd64 \
  "$here/fyx.nsi" >"$log" 2>&1; then
  tail -n 20 "$log"
  echo "package: makensis failed, see $log"
  exit 1
fi
# What makensis says it packed, as paths in the installed folder.
awk -F'"' '
  /^SetOutPath: / { dir = $2; sub(/^\$INSTDIR\\?/, "", dir); gsub(/\\/, "/", dir); if (dir != "") dir = dir "/" }
  /^File: / { print dir $2 }' "$log" | LC_ALL=C sort >"$out/$base-setup.txt"
echo "package: $zipfile and $setup ($(wc -l <"$list") files)"
