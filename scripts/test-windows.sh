#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: the unit tests through ctest, then the programs in
# a real window (tests/windows/windows_program_test.py). One Wine server stays up for the unit
# tests; without it every test program would pay for starting Wine again.
#
# usage: scripts/test-windows.sh [build-windows dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(cd "${1:-$root/build-windows}" && pwd)
JOBS=${JOBS:-$(nproc)}
export WINEPREFIX=${KARUBIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/karubin-windows/wineprefix}

# The prefix is made first, by a server that ends on its own (making it waits for its server to
# end, which a persistent one never does). Then a persistent server (unless one runs already)
# and a warm-up that starts Wine's services with their output going nowhere: services that
# inherited ctest's pipe would keep ctest waiting for ever.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$root/scripts/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
fi
/usr/lib/wine/wineserver -p 2>/dev/null || true
"$root/scripts/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
# Now and then Wine fails to start a test program at all on a busy machine (the test "fails"
# in a few milliseconds without having run); such a test is run once more. A test that fails
# twice fails the run.
(cd "$OUT" && ctest --output-on-failure --timeout 300 -j"$JOBS" --repeat until-pass:2)
/usr/lib/wine/wineserver -k 2>/dev/null || true
trap - EXIT

/usr/bin/python3 "$root/tests/windows/windows_program_test.py" "$OUT"
