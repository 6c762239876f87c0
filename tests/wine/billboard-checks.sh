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
