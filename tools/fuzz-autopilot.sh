#!/bin/sh
# Builds the fuzz target of the autopilot script and machine.ini readers
# with clang (libFuzzer, address and undefined-behaviour sanitizers) and runs
# it for SECONDS seconds, seeded with the demo's autopilot script and a
# machine.ini of every shipped profile. The objects are shared with
# tools/fuzz-scripts.sh. Findings land in build/fuzz-autopilot/findings/.
# usage: tools/fuzz-autopilot.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-autopilot.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-autopilot
objdir=$root/build/fuzz-scripts/obj
mkdir -p "$out/corpus" "$out/findings" "$objdir"

cp -n "$root/examples/demo/install.autopilot" "$out/corpus/demo.autopilot" 2>/dev/null || true
if [ ! -f "$out/corpus/machine.seed" ] && [ -x "$root/build/host/src/programs/quillon-setup" ]; then
  tmp=$(mktemp -d)
  mkdir -p "$tmp/media"
  for profile in 98 xp 10; do
    "$root/build/host/src/programs/quillon-setup" --machine "$tmp/$profile" --media "$tmp/media" \
      --profile "$profile" >/dev/null 2>&1 || true
    [ -f "$tmp/$profile/machine.ini" ] &&
      { cat "$root/examples/demo/install.autopilot"; printf '\001\002'; cat "$tmp/$profile/machine.ini"; } \
        >"$out/corpus/machine-$profile.seed"
  done
  rm -rf "$tmp"
fi

sources=$(ls "$root"/src/platform/*.cpp "$root"/src/platform/sim/*.cpp "$root"/src/engine/*.cpp \
  "$root"/src/pages/*.cpp "$root"/src/app/features.cpp "$root"/src/web/*.cpp | grep -v "/engine/engine.cpp")
. "$root/tools/fuzz-objects.sh"
fuzz_objects $sources || exit 1
clang++ $fuzz_flags -fsanitize=fuzzer "$root/fuzz/autopilot_fuzz.cpp" $objects -lpthread -lssl -lcrypto \
  -o "$out/autopilot_fuzz"

cd "$out/findings"
exec "$out/autopilot_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=16384 -print_final_stats=1 "$@" "$out/corpus"
