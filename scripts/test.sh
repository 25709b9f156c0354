#!/bin/sh
# The whole test suite from nothing: installs, builds both architectures, runs
# every test under wine and a private Xvfb, and leaves no process behind.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
# The tests read archives made by other tools from the shared test data.
[ -d "$top/../shared/testdata" ] || { echo "test.sh: test data not found: $(cd "$top/.." && pwd)/shared/testdata must lie beside the repository"; exit 1; }
"$top/scripts/setup.sh"
"$top/scripts/build.sh" i686 -DFYX_BUILD_TESTS=OFF
"$top/scripts/check-dependencies.sh" "$top/build/i686/bin"
"$top/scripts/build.sh" x86_64
"$top/scripts/native.sh"

"$top/scripts/wine-tests.sh" "$@"
