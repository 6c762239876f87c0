#!/bin/sh
# Builds the fuzz target of the script, layout and registry-file readers
# with clang (libFuzzer, address and undefined-behaviour sanitizers) and runs
# it for SECONDS seconds, seeded with the demo package's scripts and layouts,
# the test scripts and a registry file. Findings land in
# build/fuzz-scripts/findings/.
# usage: tools/fuzz-scripts.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-scripts.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-scripts
mkdir -p "$out/corpus" "$out/findings" "$out/obj"

# An input is a script, a file list, a layout and a registry file joined by
# "\001\002". Seeds: each script alone, the demo's script, file list and a
# layout joined, and a registry file alone (with the values of every kind).
for f in "$root"/examples/demo/setup.inf "$root"/tests/engine/data/*.inf; do
  cp -n "$f" "$out/corpus/$(basename "$f")" 2>/dev/null || true
done
for page in "$root"/examples/demo/theme/*.lcd "$root"/tests/pages/data/*.lcd; do
  seed="$out/corpus/demo-$(basename "$page").seed"
  [ -f "$seed" ] && continue
  { cat "$root/examples/demo/setup.inf"; printf '\001\002'
    cat "$root/examples/demo/data.inf"; printf '\001\002'; cat "$page"; } >"$seed"
done
registry="$out/corpus/registry.seed"
if [ ! -f "$registry" ]; then
  {
    printf '\001\002\001\002\001\002'
    printf 'REGEDIT4\r\n\r\n; a comment\r\n[HKEY_CURRENT_USER]\r\n"AtRoot"="r"\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Maker\\Product]\r\n@="Default"\r\n'
    printf '"Path"="C:\\\\Program Files\\\\\\"Maker\\""\r\n"Count"=dword:0000000a\r\n'
    printf '"Exp"=hex(2):25,57,49,4e,44,49,52,25,00\r\n"Multi"=hex(7):61,00,62,00,00\r\n'
    printf '"Blob"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n'
    printf '  15,16,17\r\n"None"=hex(0):\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Maker\\Product\\Empty]\r\n\r\n'
    printf '[hkey_users\\.DEFAULT\\Caf\351]\r\n"\351t\351"="\200\237\377"\r\n'
  } >"$registry"
fi

# The engine run itself (and the cabinets it opens) is not reached from here.
sources=$(ls "$root"/src/platform/*.cpp "$root"/src/platform/sim/*.cpp "$root"/src/engine/*.cpp \
  "$root"/src/pages/*.cpp "$root"/src/app/features.cpp "$root"/src/app/language_files.cpp \
  "$root"/src/app/event_log.cpp "$root"/src/web/*.cpp | grep -v "/engine/engine.cpp")
. "$root/tools/fuzz-objects.sh"
fuzz_objects $sources || exit 1
clang++ $fuzz_flags -fsanitize=fuzzer "$root/fuzz/scripts_fuzz.cpp" $objects -lpthread -lssl -lcrypto \
  -o "$out/scripts_fuzz"

cd "$out/findings"
exec "$out/scripts_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=65536 -print_final_stats=1 "$@" "$out/corpus"
