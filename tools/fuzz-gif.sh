#!/bin/sh
# Builds the GIF cutter's fuzz target with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs it for SECONDS seconds, seeded
# with the GIF pictures of the tests and the demo. Findings land in
# build/fuzz-gif/findings/.
# usage: tools/fuzz-gif.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-gif.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-gif
mkdir -p "$out/corpus" "$out/findings"
find "$root/tests" "$root/examples" -name '*.gif' -exec cp -n {} "$out/corpus/" \; 2>/dev/null || true
# A small animation of three frames, in case the tree holds none.
printf 'GIF89a\010\000\010\000\200\000\000\000\000\000\377\377\377!\377\013NETSCAPE2.0\003\001\000\000\000!\371\004\004\012\000\000\000,\000\000\000\000\010\000\010\000\000\002\002L\001\000!\371\004\010\000\000\000\000,\002\000\002\000\004\000\004\000\000\002\002L\001\000;' \
  >"$out/corpus/three-frames.seed"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$root/fuzz/gif_fuzz.cpp" "$root/src/pages/gif_frames.cpp" -o "$out/gif_fuzz"

cd "$out/findings"
exec "$out/gif_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=262144 -print_final_stats=1 "$@" "$out/corpus"
