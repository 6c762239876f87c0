#!/usr/bin/env bash
# Kills the demo install at random moments and checks what a kill may leave:
# after each kill registry.reg is still valid REGEDIT4, a second run on the
# same machine completes, no temporary file of ours is left after it, and
# every file in the installation folder is in the uninstall log.
#
# usage: crash_consistency.sh SETUP_BIN PACK_BIN [KILLS [SEED [MAX_SECONDS]]]
# The kill moments come from SEED, so a failure can be run again exactly.
# The loop stops after MAX_SECONDS even when fewer kills were made; the
# summary line says how many.
set -u
bin=$1
pack=$2
kills=${3:-50}
seed=${4:-1}
max_seconds=${5:-600}
here=$(cd "$(dirname "$0")" && pwd)
demo="$here/../../examples/demo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RANDOM=$seed

"$pack" build "$demo" "$work/media" >/dev/null || { echo "cannot build the demo media"; exit 1; }
# The folder browser asks to create a missing folder; once it exists the
# question is not asked, so the second run has no answer for it.
grep -v '^answer Yes$' "$demo/install.autopilot" >"$work/again.autopilot"

# A fresh machine, made once and copied for every kill.
mkdir -p "$work/empty"
"$bin" --machine "$work/pristine" --media "$work/empty" >/dev/null 2>&1
[ -f "$work/pristine/registry.reg" ] || { echo "cannot create a machine"; exit 1; }

# How long one run takes here: the kills fall inside that span.
start=$(date +%s%N)
"$bin" --machine "$work/timing" --media "$work/media" --autopilot "$demo/install.autopilot" \
  >/dev/null 2>&1 ||
  cp -a "$work/pristine" "$work/timing"
span_us=$((($(date +%s%N) - start) / 1000))
[ "$span_us" -gt 1000 ] || span_us=1000

valid_regedit() {  # valid_regedit FILE: REGEDIT4, then keys, values and their continuations
  python3 - "$1" <<'EOF'
import re, sys
lines = open(sys.argv[1], 'rb').read().decode('latin-1').split('\r\n')
ok = lines[0] == 'REGEDIT4' and lines[-1] == ''
cont = False
for line in lines[1:]:
    if cont or line == '' or re.match(r'^\[[^\]].*\]$', line) or re.match(r'^(@|".*")=', line):
        cont = line.endswith('\\') and not line.startswith('[')
        continue
    ok = False
    print('bad line: %r' % line)
    break
sys.exit(0 if ok else 1)
EOF
}

fails=0
done_kills=0
with_temps=0
inside=0
began=$(date +%s)
fail() {
  echo "FAIL (kill $done_kills, at ${delay_us} us): $*"
  fails=$((fails + 1))
}
while [ "$done_kills" -lt "$kills" ] && [ $(($(date +%s) - began)) -lt "$max_seconds" ]; do
  m="$work/m"
  rm -rf "$m"
  cp -a "$work/pristine" "$m"
  delay_us=$(((RANDOM * 32768 + RANDOM) % span_us))
  "$bin" --machine "$m" --media "$work/media" --autopilot "$demo/install.autopilot" \
    >/dev/null 2>"$work/first.err" &
  pid=$!
  sleep "$(printf '0.%06d' "$delay_us")"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  done_kills=$((done_kills + 1))

  valid_regedit "$m/registry.reg" || fail "registry.reg is not valid REGEDIT4 after the kill"
  # Where the kills fell: with temporary files open, inside the install.
  [ -n "$(find "$m" \( -name '*.tmp' -o -name 'temp-files.journal' \) -print -quit)" ] &&
    with_temps=$((with_temps + 1))
  pilot="$demo/install.autopilot"
  if [ -d "$m/drives/c/Tools/Tallyo Notes" ]; then
    pilot="$work/again.autopilot"
    inside=$((inside + 1))
  fi
  # A kill inside the installation left its marker beside a log: the next
  # run offers to roll it back when the installation starts, and is told
  # Yes. A marker without a log (killed before the first line) has nothing
  # to roll back and asks nothing.
  marker=$(find "$m/drives/c/WINDOWS" -name installing.run -print -quit 2>/dev/null)
  if [ -n "$marker" ] && [ -f "$(dirname "$marker")/uninstall.log" ]; then
    sed '/^wait ready.lcd$/a answer Yes' "$pilot" >"$work/rollback.autopilot"
    pilot="$work/rollback.autopilot"
  fi
  if ! "$bin" --machine "$m" --media "$work/media" --autopilot "$pilot" >/dev/null \
    2>"$work/second.err"; then
    fail "the second run did not complete: $(tail -1 "$work/second.err")"
    continue
  fi
  valid_regedit "$m/registry.reg" || fail "registry.reg is not valid REGEDIT4 after the second run"
  left=$(find "$m" \( -name '*.tmp' -o -name 'temp-files.journal' \) -print)
  [ -z "$left" ] || fail "temporary files left: $left"
  log=$(find "$m/drives/c/WINDOWS/Installer" -name uninstall.log | head -1)
  [ -n "$log" ] || { fail "no uninstall log"; continue; }
  while IFS= read -r -d '' file; do
    name="C:\\Tools\\Tallyo Notes\\${file#"$m/drives/c/Tools/Tallyo Notes/"}"
    name=${name//\//\\}
    grep -qiF "FILE=$name"$'\r' "$log" || fail "not in the uninstall log: $name"
  done < <(find "$m/drives/c/Tools/Tallyo Notes" -type f -print0)
done

echo "crash consistency: $done_kills kills (seed $seed, run span ${span_us} us):" \
  "$inside after the installation folder was made, $with_temps with temporary files left"
echo "crash consistency: $((fails == 0 ? 1 : 0)) passed, $fails failed"
[ "$done_kills" -gt 0 ] && [ "$fails" -eq 0 ]
