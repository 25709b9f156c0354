#!/bin/sh
# Archives fyxarc wrote during its end-to-end test must pass the system's own
# unzip test and bsdtar listing, names outside ASCII included.
set -u
export LC_ALL=C.UTF-8
dir="$1"
found=0
status=0
for zip in "$dir"/*.zip; do
  [ -f "$zip" ] || continue
  found=1
  if ! unzip -t "$zip"; then echo "unzip -t failed: $zip"; status=1; fi
  if ! listing=$(bsdtar -tf "$zip"); then echo "bsdtar -tf failed: $zip"; status=1; fi
  echo "$listing"
  # The names written, as both readers see them.
  for name in "docs/a.txt" "café.txt" "Über/grüße.txt" "docs/empty/"; do
    if ! printf '%s\n' "$listing" | grep -qxF "$name"; then echo "bsdtar misses $name in $zip"; status=1; fi
    if ! unzip -Z1 "$zip" | grep -qxF "$name"; then echo "unzip misses $name in $zip"; status=1; fi
  done
done
if [ "$found" = 0 ]; then echo "no written archive in $dir"; exit 1; fi
exit $status
