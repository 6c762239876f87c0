#!/bin/sh
# Builds the fuzz target of setup.exe's command line and answer-file readers
# with clang (libFuzzer, address and undefined-behaviour sanitizers) and runs
# it for SECONDS seconds, seeded with a command line and answer file of every
# switch and key. Findings land in build/fuzz-answers/findings/.
# usage: tools/fuzz-answers.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-answers.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-answers
mkdir -p "$out/corpus" "$out/findings" "$out/obj"

printf '/S /NORESTART "/LOG=C:\\My Logs\\s.log" /ANSWERS=C:\\a.ini /SAVEANSWERS=C:\\b.ini /D=C:\\Program Files\\T\001\002[Setup]\r\nUserName=Robin Ash\r\nOrganization=Ash & Co\r\nAllUsers=No\r\nInstallDir=C:\\Tools\\Tallyo\r\nSetupType=Custom\r\nLanguage=French\r\nPassword=letmein\r\nLaunchProgram=Yes\r\nShowReadme=No\r\n; comment\r\n[Features]\r\nProgram Files=Yes\r\nTemplates=No\r\n' \
  >"$out/corpus/every-key.seed"

sources="$root/src/app/answer_file.cpp $root/src/app/command_line.cpp $root/src/platform/windows_text.cpp"
. "$root/tools/fuzz-objects.sh"
fuzz_objects $sources || exit 1
clang++ $fuzz_flags -fsanitize=fuzzer "$root/fuzz/answers_fuzz.cpp" $objects -o "$out/answers_fuzz"

cd "$out/findings"
exec "$out/answers_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=70000 -print_final_stats=1 "$@" "$out/corpus"
