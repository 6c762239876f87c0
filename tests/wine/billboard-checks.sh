# Sourced by run-wine-tests.sh: the billboard show on real windows. A
# screenshot while each picture is up must show that picture, pixel for
# pixel, at its own position; the window closes after the last.

billboard_show() {
  local dir="$work/billboards"
  rm -rf "$dir"
  mkdir -p "$dir/run" "$dir/setup/DiskImage1"
  cp "$src/examples/demo/support/billboard1.bmp" "$dir/run/" || return 1
  # The second is found in the setup folder's DiskImage1 only.
  cp "$src/examples/demo/support/billboard2.bmp" "$dir/setup/DiskImage1/" || return 1
  local wrun wsetup
  wrun=$(winepath -w "$dir/run")
  wsetup=$(winepath -w "$dir/setup")
  printf '[BILLBOARDSQN]\r\nTOTAL=2\r\nB0=billboard1.bmp\r\nC0=4\r\nD0=10\r\nE0=10\r\nB1=C:\\elsewhere\\billboard2.bmp\r\nC1=4\r\nD1=300\r\nE1=200\r\n' \
    >"$dir/run/setup.inf"
  wine "$win/tests/wine/billboard_probe.exe" "$wrun\\setup.inf" "$wrun\\" "$wsetup\\" \
    >"$dir/probe.out" 2>&1 &
  local probe=$!
  local n
  for n in 0 1; do
    local seen=
    for _ in $(seq 1 100); do
      grep -q "^picture $n " "$dir/probe.out" && { seen=1; break; }
      sleep 0.1
    done
    [ -n "$seen" ] || { echo "picture $n never came"; cat "$dir/probe.out"; wait "$probe"; return 1; }
    sleep 0.5  # painted
    xwd -root -silent | convert xwd:- "$dir/shot$n.png" || return 1
  done
  wait "$probe"
  cat "$dir/probe.out"
  grep -q '^ended' "$dir/probe.out" || return 1
  convert "$dir/shot0.png" -crop 240x160+10+10 +repage "$dir/crop0.png"
  convert "$dir/shot1.png" -crop 240x160+300+200 +repage "$dir/crop1.png"
  local a b c
  a=$(compare -metric AE "$dir/crop0.png" "$src/examples/demo/support/billboard1.bmp" null: 2>&1)
  b=$(compare -metric AE "$dir/crop1.png" "$src/examples/demo/support/billboard2.bmp" null: 2>&1)
  # The two pictures differ, so the second shot is not the first picture.
  c=$(compare -metric AE "$dir/crop1.png" "$src/examples/demo/support/billboard1.bmp" null: 2>&1)
  echo "differing pixels: first $a, second $b, second against the first picture $c"
  [ "$a" = 0 ] && [ "$b" = 0 ] && [ "$c" != 0 ]
}
check billboard_show billboard_show

# The demo package on setup.exe, with a show of pictures taking turns every
# two seconds and a file action on the welcome page whose library takes
# fourteen seconds: the wizard's thread is held in that call, and screenshots
# taken meanwhile must still show the pictures changing, each one whole.
billboard_while_busy() {
  local dir="$work/billboard-busy"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$src/examples/demo" "$dir/source" || return 1
  cp "$win/tests/wine/file_action_dll.dll" "$dir/hold.dll" || return 1
  local wdir
  wdir=$(winepath -w "$dir")
  local show i
  show=$(printf '[BILLBOARDSQN]\r\nTOTAL=20\r\n'
    for i in $(seq 0 19); do
      printf 'B%d=billboard%d.bmp\r\nC%d=2\r\nD%d=10\r\nE%d=10\r\n' "$i" $((i % 2 + 1)) "$i" "$i" "$i"
    done)
  local actions
  actions=$(printf '[FILEACTION]\r\nTOTAL=1\r\nB0=%s\\hold.dll\r\nC0=Decide\r\nE0=Install Welcome\r\nL0=255\r\n' "$wdir")
  python3 - "$dir/source/setup.inf" "$show" "$actions" <<'PY' || return 1
import re, sys
path, show, actions = sys.argv[1:]
text = open(path, newline='').read()
for name, body in (("BILLBOARDSQN", show), ("FILEACTION", actions)):
    text = re.sub(r"\[%s\][^\[]*" % name, lambda m: body.replace("\r\n", "\n") + "\n\n", text)
open(path, "w", newline='').write(text)
PY
  "$host/tools/pack/quillon-pack" build "$dir/source" "$dir/media" >/dev/null || return 1
  cp "$win/src/programs/setup.exe" "$dir/media/"
  (cd "$dir/media" && QN_DLL_HOLD_MS=14000 QN_DLL_RESULT=0 QN_DLL_RECORD="$wdir\\record.txt" \
    QUILLON_PROMPT_LOG=$(winepath -w "$dir/prompts.txt") \
    QUILLON_AUTOPILOT=$(winepath -w "$src/tests/wine/cancel-at-welcome.autopilot") \
    timeout 120 wine setup.exe >"$dir/setup.out" 2>&1) &
  local setup=$!
  local seen=
  for _ in $(seq 1 600); do
    [ -f "$dir/record.txt" ] && { seen=1; break; }
    sleep 0.1
  done
  [ -n "$seen" ] || { echo "the library was never called"; wait "$setup"; return 1; }
  local n
  for n in 0 1 2 3 4 5; do
    sleep 1
    xwd -root -silent | convert xwd:- "$dir/shot$n.png" || return 1
  done
  # All shots fell inside the call: the library had not let go yet.
  local during
  during=$(tr -d '\r' <"$dir/record.txt")
  wait "$setup"
  local status=$?
  echo "record at the last shot: $during"
  # The cancel at the welcome page stops the show (its thread joined) and
  # ends setup by itself.
  echo "exit status $status"
  [ "$status" -ne 124 ] || { echo "setup did not end by itself"; return 1; }
  echo "$during" | grep -q released && { echo "the call ended before the last shot"; return 1; }
  grep -q released "$dir/record.txt" || { echo "the call never ended"; return 1; }
  local first=0 second=0 shot crop a b
  for n in 0 1 2 3 4 5; do
    shot="$dir/shot$n.png"
    crop="$dir/crop$n.png"
    convert "$shot" -crop 240x160+10+10 +repage "$crop"
    a=$(compare -metric AE "$crop" "$src/examples/demo/support/billboard1.bmp" null: 2>&1)
    b=$(compare -metric AE "$crop" "$src/examples/demo/support/billboard2.bmp" null: 2>&1)
    echo "shot $n: differing pixels against picture 1: $a, picture 2: $b"
    [ "$a" = 0 ] && first=$((first + 1))
    [ "$b" = 0 ] && second=$((second + 1))
  done
  # Six shots a second apart over two-second pictures: both are seen, each
  # whole; one shot may catch the moment of a change.
  [ "$first" -ge 2 ] && [ "$second" -ge 2 ] && [ $((first + second)) -ge 5 ]
}
check billboard_while_busy billboard_while_busy
