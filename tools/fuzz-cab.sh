#!/bin/sh
# Builds the cabinet reader's fuzz target with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs it for SECONDS seconds, seeded
# with the cabinet test corpus. Findings land in build/fuzz-cab/findings/.
# usage: tools/fuzz-cab.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-cab.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-cab
mkdir -p "$out/corpus" "$out/findings"
cp -n "$root"/tests/archive/data/cabinets/*.cab "$out/corpus/" 2>/dev/null || true
cp -n "$root"/tests/archive/data/regressions/*.cab "$out/corpus/" 2>/dev/null || true

sources="$(ls "$root"/src/archive/*.cpp "$root"/src/archive/codec/*.cpp | grep -v /compress) $root/src/platform/windows_text.cpp"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$root/fuzz/cab_fuzz.cpp" $sources -o "$out/cab_fuzz"

cd "$out/findings"
exec "$out/cab_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
  -max_len=200000 -print_final_stats=1 "$@" "$out/corpus"
