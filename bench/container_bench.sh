#!/bin/bash
# Decrypts a 256 MB script container with the project's code and with
# `openssl enc -d -aes-128-ecb -nopad` on the same ciphertext, and prints the
# throughput of each and their ratio. The goal is at least half of openssl.
#
#   bench/container_bench.sh [BUILD_DIR]
#
# BUILD_DIR: a configured build tree with the container_bench target (built
# if needed). Without it the script configures build/bench (Release) from
# the top-level tree, and if that tree does not build the bench, it compiles
# the program directly with g++. QN_BENCH_MB changes the size (default 256),
# QN_BENCH_RUNS the timed runs per program (default 3, best one counts).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$ROOT/bench/work
SIZE_MB=${QN_BENCH_MB:-256}
RUNS=${QN_BENCH_RUNS:-3}
mkdir -p "$WORK"

command -v openssl >/dev/null || { echo "container_bench: openssl is not installed" >&2; exit 1; }

find_bench() { find "$1" -name container_bench -type f -perm -u+x 2>/dev/null | head -n 1; }

BENCH=
if [ $# -ge 1 ]; then
  BUILD=$(cd "$1" && pwd)
  cmake --build "$BUILD" --target container_bench >/dev/null
  BENCH=$(find_bench "$BUILD")
  [ -n "$BENCH" ] || { echo "container_bench: no container_bench in $BUILD" >&2; exit 1; }
else
  BUILD=$ROOT/build/bench
  if cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_TESTS=OFF >"$WORK/cmake.log" 2>&1 &&
     cmake --build "$BUILD" --target container_bench -j"$(nproc)" >>"$WORK/cmake.log" 2>&1; then
    BENCH=$(find_bench "$BUILD")
  fi
  if [ -z "$BENCH" ]; then
    echo "(top-level build has no container_bench target; compiling it directly)"
    BENCH=$WORK/container_bench
    g++ -std=c++20 -O2 -I"$ROOT/src" "$ROOT/bench/container/container_bench.cpp" \
      "$ROOT"/src/container/*.cpp -o "$BENCH"
  fi
fi

PLAIN=$WORK/plain.bin
CONTAINER=$WORK/plain.nsx
CIPHER=$WORK/cipher.bin
KEY=2e702e2e6f762e232e35383036312e70   # ".p..ov.#.58061.p", the engine's AES-128 key
BYTES=$((SIZE_MB * 1024 * 1024))

if [ ! -f "$PLAIN" ] || [ "$(stat -c %s "$PLAIN")" -ne "$BYTES" ]; then
  head -c "$BYTES" /dev/urandom >"$PLAIN"
fi
"$BENCH" encrypt "$PLAIN" "$CONTAINER" >/dev/null
tail -c +33 "$CONTAINER" >"$CIPHER"   # the same ciphertext without the signature

# Both must give the same bytes before they are timed.
"$BENCH" decrypt "$CONTAINER" "$WORK/ours.out" >/dev/null
openssl enc -d -aes-128-ecb -nopad -K "$KEY" -in "$CIPHER" -out "$WORK/openssl.out"
cmp -s "$WORK/ours.out" "$PLAIN" || { echo "container_bench: our decryption differs" >&2; exit 1; }
cmp -s "$WORK/openssl.out" "$PLAIN" || { echo "container_bench: openssl differs" >&2; exit 1; }
rm -f "$WORK/ours.out" "$WORK/openssl.out"

now() { date +%s%N; }
best() {  # best wall time in ns of RUNS runs of the command
  local best=0 t0 t1
  for _ in $(seq "$RUNS"); do
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    if [ "$best" -eq 0 ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}

OURS=$(best "$BENCH" decrypt "$CONTAINER" /dev/null)
PORTABLE=$(best "$BENCH" decrypt "$CONTAINER" /dev/null --portable)
OSSL=$(best openssl enc -d -aes-128-ecb -nopad -K "$KEY" -in "$CIPHER" -out /dev/null)

mibs() { awk -v b="$BYTES" -v ns="$1" 'BEGIN { printf "%.1f", b / 1048576 / (ns / 1e9) }'; }
echo "container decrypt, $SIZE_MB MiB, best of $RUNS, output to /dev/null:"
printf '  quillon (AES instructions when present): %8s MiB/s\n' "$(mibs "$OURS")"
printf '  quillon (portable tables):               %8s MiB/s\n' "$(mibs "$PORTABLE")"
printf '  openssl enc -d -aes-128-ecb -nopad:      %8s MiB/s\n' "$(mibs "$OSSL")"
awk -v a="$OSSL" -v b="$OURS" 'BEGIN { printf "  ratio quillon / openssl: %.2f (goal: at least 0.50)\n", a / b }'
