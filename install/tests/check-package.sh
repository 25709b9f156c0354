#!/bin/sh
# Checks one architecture's packages against its release folder:
#   check-package.sh BIN_DIR PACKAGE_BASE PE_FORMAT
# The ZIP and the setup must hold exactly the files of the release folder,
# which is everything in BIN_DIR except the settings a user makes there.
# Exits 77 (skipped) when that architecture was not built.
bin=${1:?usage: check-package.sh BIN_DIR PACKAGE_BASE PE_FORMAT}
base=${2:?}
format=${3:?}
if [ ! -d "$bin" ] || [ ! -f "$base-setup.exe" ]; then
  echo "not built: $base-setup.exe"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

(cd "$bin" && find . -type f) | sed 's|^\./||' |
  grep -v -x -e Fyx.ini -e fav.ini -e font.ini -e color.ini | LC_ALL=C sort >"$tmp/folder"
unzip -Z1 "$base.zip" | LC_ALL=C sort >"$tmp/zip"
for want in Fyx.exe manual.txt history.txt whatsnew.txt Web.url; do
  grep -q -x "$want" "$tmp/folder" || { echo "release folder lacks $want"; status=1; }
done
if ! diff -u "$tmp/folder" "$tmp/zip" >"$tmp/d1"; then
  echo "ZIP differs from the release folder:"; cat "$tmp/d1"; status=1
fi
if ! diff -u "$tmp/folder" "$base-setup.txt" >"$tmp/d2"; then
  echo "setup differs from the release folder:"; cat "$tmp/d2"; status=1
fi
# Every packed file is the release file, byte for byte.
mkdir "$tmp/unzipped"
unzip -q "$base.zip" -d "$tmp/unzipped"
while IFS= read -r f; do
  cmp -s "$tmp/unzipped/$f" "$bin/$f" || { echo "unpacked $f differs from the release"; status=1; }
done <"$tmp/zip"
got=$(x86_64-w64-mingw32-objdump -f "$base-setup.exe" | sed -n 's/.*file format //p')
[ "$got" = "$format" ] || { echo "setup is $got, not $format"; status=1; }
echo "setup contents ($(wc -l <"$base-setup.txt") files, $got):"
sed 's/^/  /' "$base-setup.txt"
exit $status
