#!/bin/sh
# Builds the script and layout readers' fuzz target with clang (libFuzzer,
# address and undefined-behaviour sanitizers) and runs it for SECONDS
# seconds, seeded with the demo package's scripts and layouts and the test
# scripts. Findings land in build/fuzz-scripts/findings/.
# usage: tools/fuzz-scripts.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-scripts.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-scripts
mkdir -p "$out/corpus" "$out/findings" "$out/obj"

# Seeds: each script alone, and the demo's script, file list and a layout
# joined as one input.
for f in "$root"/examples/demo/setup.inf "$root"/tests/engine/data/*.inf; do
  cp -n "$f" "$out/corpus/$(basename "$f")" 2>/dev/null || true
done
for page in "$root"/examples/demo/theme/*.lcd "$root"/tests/pages/data/*.lcd; do
  seed="$out/corpus/demo-$(basename "$page").seed"
  [ -f "$seed" ] && continue
  { cat "$root/examples/demo/setup.inf"; printf '\001\002'
    cat "$root/examples/demo/data.inf"; printf '\001\002'; cat "$page"; } >"$seed"
done

# The engine run itself (and the cabinets it opens) is not reached from here.
sources=$(ls "$root"/src/platform/*.cpp "$root"/src/platform/sim/*.cpp "$root"/src/engine/*.cpp \
  "$root"/src/pages/*.cpp "$root"/src/app/features.cpp | grep -v "/engine/engine.cpp")
flags="-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$root/src"
objects=""
for s in $sources; do
  o="$out/obj/$(echo "${s#$root/src/}" | tr / _).o"
  # Rebuilt when its source or any header changed since.
  if [ ! -f "$o" ] || [ "$s" -nt "$o" ] ||
    [ -n "$(find "$root/src" -name '*.h' -newer "$o" -print -quit)" ]; then
    clang++ $flags -c "$s" -o "$o"
  fi
  objects="$objects $o"
done
clang++ $flags -fsanitize=fuzzer "$root/fuzz/scripts_fuzz.cpp" $objects -lpthread \
  -o "$out/scripts_fuzz"

cd "$out/findings"
exec "$out/scripts_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=65536 -print_final_stats=1 "$@" "$out/corpus"
