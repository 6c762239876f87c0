#!/bin/sh
# Builds the fuzz target of the uninstall-log reader and the removal scope
# with clang (libFuzzer, address and undefined-behaviour sanitizers) and
# runs it for SECONDS seconds, seeded with the expected log of the engine
# test package and a log with hostile lines. Findings land in
# build/fuzz-uninstall-log/findings/.
# usage: tools/fuzz-uninstall-log.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-uninstall-log.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-uninstall-log
mkdir -p "$out/corpus" "$out/findings" "$out/obj"

sed 's/<InstallDir>/C:\\Program Files\\Tallyo\\/; s/<WindowsFolder>/C:\\WINDOWS/; s/<ProgramsMenu>/C:\\Documents and Settings\\All Users\\Start Menu\\Programs/' \
  "$root/tests/wine/engine/expected-uninstall.log" >"$out/corpus/engine.log"
printf 'FILE=C:\\\r\nDIR=C:\\WINDOWS\r\nFILE=C:\\Program Files\\..\\boot.ini\r\nFILE=C:\\PROGRA~1\\x\r\nno equals\r\nREMKEY=HKEY_LOCAL_MACHINE\\SOFTWARE\r\nINIVAL=C:\\WINDOWS\\win.ini\tS\tK\r\nENVAPPEND=HKEY_CURRENT_USER\\Environment\\PATH\t;C:\\x\r\n' \
  >"$out/corpus/hostile.log"

# The reader, the scope and what the scope's machine folders need.
sources=$(ls "$root"/src/platform/*.cpp "$root"/src/engine/uninstall_log_reader.cpp \
  "$root"/src/engine/removal_scope.cpp "$root"/src/engine/folder_set.cpp)
. "$root/tools/fuzz-objects.sh"
fuzz_objects $sources || exit 1
clang++ $fuzz_flags -fsanitize=fuzzer "$root/fuzz/uninstall_log_fuzz.cpp" $objects -lpthread \
  -o "$out/uninstall_log_fuzz"

cd "$out/findings"
exec "$out/uninstall_log_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=65536 -print_final_stats=1 "$@" "$out/corpus"
