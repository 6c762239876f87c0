#!/usr/bin/env bash
# The whole test suite: host tests, the same under the sanitizers, and the
# 64-bit and 32-bit Windows builds with their tests under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh all || exit 1

status=0
step() {  # step NAME COMMAND...
  local name=$1 started=$SECONDS
  shift
  echo "=== $name"
  if ! "$@"; then
    echo "=== $name FAILED"
    status=1
  fi
  echo "=== $name took $((SECONDS - started)) s"
}

step "format" bash scripts/check-format.sh
step "layers" python3 scripts/check-layers.py
step "host build" bash -c 'cmake --preset host >/dev/null && cmake --build --preset host'
step "host tests" ctest --preset host --timeout 900
step "sanitizer build" bash -c 'cmake --preset host-asan >/dev/null && cmake --build --preset host-asan'
step "sanitizer tests" ctest --preset host-asan --timeout 1800
step "win64 build" bash -c 'cmake --preset win64 >/dev/null && cmake --build --preset win64'
# The 32-bit build compiles while the 64-bit programs run under Wine, which
# mostly waits on windows and timers.
mkdir -p build
(cmake --preset win32 >/dev/null && cmake --build --preset win32) >build/win32-build.log 2>&1 &
win32_build=$!
step "wine tests" bash tests/wine/run-wine-tests.sh build/win64 build/host
win32_built() {
  wait "$win32_build" && return 0
  tail -50 build/win32-build.log
  return 1
}
step "win32 build" win32_built
step "wine tests (32-bit)" bash tests/wine/run-wine-tests.sh build/win32 build/host

echo "=== the test command took $SECONDS s"
if [ "$status" -eq 0 ]; then echo "=== all test steps passed"; else echo "=== some test steps failed"; fi
exit "$status"
