#!/bin/sh
# The archive the main window's pack made, judged by Debian's unzip and bsdtar:
# both read it without a complaint and list exactly the files named beside it.
set -eu
zip="$1"
expected="$zip.names"
command -v unzip >/dev/null && command -v bsdtar >/dev/null || { echo "no unzip or bsdtar"; exit 0; }
[ -f "$zip" ] && [ -f "$expected" ] || { echo "missing $zip or $expected"; exit 1; }
unzip -t "$zip" | grep -q "No errors detected" || { unzip -t "$zip"; exit 1; }
bsdtar -tf "$zip" | grep -v "/$" | sort > "$zip.bsdtar"
sort "$expected" | diff -u - "$zip.bsdtar"
