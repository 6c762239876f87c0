# Sourced by run-wine-tests.sh: the demo's animated splash on real windows.
# A screenshot while each of frames 1 to 3 is up must show that frame: the
# squares come up one by one, each drawn over the last, and the still-empty
# places keep the background; the splash closes after its minimum time.

splash_animation() {
  local dir="$work/splash"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$src/examples/demo/media/setup.gif" "$dir/" || return 1
  printf '[SPLASH]\r\na1=Yes\r\na2=tallyo-splash.gif\r\na3=5\r\n' >"$dir/setup.inf"
  local wdir
  wdir=$(winepath -w "$dir")
  wine "$win/tests/wine/splash_probe.exe" "$wdir\\" "$wdir\\setup.inf" >"$dir/probe.out" 2>&1 &
  local probe=$!
  local n
  for n in 1 2 3; do
    local seen=
    for _ in $(seq 1 100); do
      tr -d '\r' <"$dir/probe.out" | grep -q "^frame $n$" && { seen=1; break; }
      sleep 0.05
    done
    [ -n "$seen" ] || { echo "frame $n never came"; cat "$dir/probe.out"; wait "$probe"; return 1; }
    sleep 0.3  # painted; the next frame is a second away
    xwd -root -silent | convert xwd:- "$dir/shot$n.png" || return 1
  done
  wait "$probe"
  cat "$dir/probe.out"
  grep -q '^shown 1 frames 4' "$dir/probe.out" && grep -q '^closed' "$dir/probe.out" || return 1
  # The splash is centred on the screen; the squares' centres lie at
  # (40,50), (80,50) and (120,50) of the picture.
  local size left top
  size=$(identify -format '%w %h' "$dir/shot1.png")
  left=$(((${size% *} - 160) / 2))
  top=$(((${size#* } - 100) / 2))
  local shot sq x colour want expected=(
    "1 1 #E8A33C" "1 2 #24507A" "1 3 #24507A"
    "2 1 #E8A33C" "2 2 #4CAF6A" "2 3 #24507A"
    "3 1 #E8A33C" "3 2 #4CAF6A" "3 3 #D8504A")
  local bad=0
  for want in "${expected[@]}"; do
    read -r shot sq colour <<<"$want"
    # The border is part of the window, so the picture lies a pixel or two
    # in; the squares are 36 wide, so their centres are safe.
    x=$((left + sq * 40))
    colour=$(convert "$dir/shot$shot.png" -format "%[hex:u.p{$x,$((top + 50))}]" info: 2>/dev/null)
    echo "shot $shot square $sq: #${colour:0:6} (want $want)"
    [ "#${colour:0:6}" = "${want##* }" ] || bad=1
  done
  # Each frame, drawn at its own size and place over the ones before, is
  # the picture the GIF's frames make up to it, pixel for pixel. The splash
  # window is the picture's size border included, so its border covers the
  # picture's last two columns and rows: those are left out.
  convert "$dir/setup.gif" -coalesce "$dir/coalesced-%d.png" || return 1
  local n differing
  for n in 0 1 2 3; do
    [ -f "$dir/frame$n.bmp" ] || { echo "frame $n was not captured"; bad=1; continue; }
    convert "$dir/frame$n.bmp" -crop 158x98+0+0 +repage "$dir/shown-$n.png"
    convert "$dir/coalesced-$n.png" -crop 158x98+0+0 +repage "$dir/expected-$n.png"
    differing=$(compare -metric AE "$dir/shown-$n.png" "$dir/expected-$n.png" null: 2>&1)
    echo "frame $n: $(identify -format '%wx%h' "$dir/frame$n.bmp"), differing pixels $differing"
    [ "$differing" = 0 ] || bad=1
  done
  [ "$bad" = 0 ]
}
check splash_animation splash_animation

# The splash destroyed while its animation plays: the animation thread is
# woken from its wait and gone with it, and the probe ends cleanly.
splash_cut_short() {
  local dir="$work/splash-cut"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$src/examples/demo/media/setup.gif" "$dir/" || return 1
  printf '[SPLASH]\r\na1=Yes\r\na2=tallyo-splash.gif\r\na3=5\r\n' >"$dir/setup.inf"
  local wdir out
  wdir=$(winepath -w "$dir")
  timeout 60 wine "$win/tests/wine/splash_probe.exe" "$wdir\\" "$wdir\\setup.inf" cut >"$dir/out"
  local status=$?
  out=$(tr -d '\r' <"$dir/out")
  echo "$out"
  [ "$status" = 0 ] || return 1
  local playing after
  read -r playing after < <(echo "$out" | sed -n 's/^animating 1 threads playing \([0-9]*\) after \([0-9]*\)$/\1 \2/p')
  [ -n "$playing" ] && [ "$after" = $((playing - 1)) ]
}
check splash_cut_short splash_cut_short
