# Downloads under Wine through WinINet, from qn-test-httpd on 127.0.0.1
# port 80: the web test package installed without pages, and the demo with
# a slowly served file walked through its pages, the progress page
# photographed while the file arrives. Sourced by run-wine-tests.sh, whose
# check function, demo_media, $win, $host, $src, $work and Wine environment
# it uses.

web_served="$src/tests/wine/web/served"
web_httpd="$host/tests/qn-test-httpd"
web_pid=

web_server_start() {  # web_server_start RULE...
  web_server_stop
  rm -f "$work/httpd.ready" "$work/httpd.log"
  "$web_httpd" --port 80 --ready "$work/httpd.ready" --log "$work/httpd.log" "$@" \
    >"$work/httpd.out" 2>&1 &
  web_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/httpd.ready" ] && return 0
    kill -0 "$web_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the test server did not start:"
  cat "$work/httpd.out"
  return 1
}
web_server_stop() {
  [ -n "$web_pid" ] || return 0
  kill "$web_pid" 2>/dev/null
  wait "$web_pid" 2>/dev/null
  web_pid=
}

web_install_under_wine() {
  local media="$work/web-media" out="$work/web-install.txt" prompts="$work/prompts-web.txt"
  local dir="$WINEPREFIX/drive_c/Program Files/Quillon Web Test"
  web_server_start "/files/notes.txt=file:$web_served/notes.txt" \
    "/files/chunked.txt=chunked:$web_served/notes.txt" "/files/slow.bin=slow:1500000:16384:25" ||
    return 1
  rm -rf "$media" "$dir"
  "$host/tools/pack/quillon-pack" build "$src/tests/wine/web" "$media" >/dev/null || return 1
  rm -f "$prompts"
  QUILLON_PROMPT_LOG=$(winepath -w "$prompts") timeout 120 \
    wine "$win/tests/wine/engine_probe.exe" install "$(winepath -w "$media")" >"$out" 2>&1
  local status=$?
  web_server_stop
  tr -d '\r' <"$out" | grep -v '^event '
  [ ! -s "$prompts" ] || { echo "unexpected prompts:"; cat "$prompts"; return 1; }
  [ "$status" -eq 0 ] || { echo "engine_probe exit status $status"; return 1; }
  cmp "$dir/notes.txt" "$web_served/notes.txt" || return 1
  cmp "$dir/data/chunked.txt" "$web_served/notes.txt" || return 1
  "$web_httpd" --write-pattern 1500000 "$work/slow.expected" || return 1
  cmp "$dir/slow.bin" "$work/slow.expected" || return 1
  [ -z "$(find "$dir" -name '*.qnpart')" ] || { echo "partial files left"; return 1; }
  echo "requests:"
  cat "$work/httpd.log"
  [ "$(grep -c '^GET /files/' "$work/httpd.log")" -eq 3 ] || return 1
  # The bar is shown and hidden for each download; the slow one reports.
  local bar
  bar=$(tr -d '\r' <"$out" | sed -n 's/^download-bar //p')
  [ "$(echo "$bar" | grep -c '^show$')" -eq 3 ] && [ "$(echo "$bar" | grep -c '^hide$')" -eq 3 ] ||
    { echo "download bar: $bar"; return 1; }
  echo "$bar" | grep -qE '^[0-9]+,[0-9]+ sec \([0-9.]+ (KB|MB) of 1\.43 MB copied\),[0-9.]+ (KB|Bytes)/Sec$' ||
    { echo "no progress report of the slow file"; return 1; }
  local log
  log=$(find "$WINEPREFIX/drive_c/windows/Installer" -path '*4E6A1C20-7B3D-4F10-9A55-0C2E8D1F6B02*' -iname uninstall.log | head -1)
  tr -d '\r' <"$log" | grep '^FILE='
  [ "$(tr -d '\r' <"$log" | grep -c '^FILE=')" -eq 4 ]
}
check web_install_under_wine web_install_under_wine

# The demo with one more file, served slowly: setup.exe walks its pages and
# the progress page is photographed while that file arrives.
web_download_screenshot() {
  demo_media || return 1
  local source="$work/demo-web-source" media="$work/demo-web" shot="$work/web-download.png"
  rm -rf "$source" "$media" "$shot"
  cp -r "$src/examples/demo" "$source"
  printf 'http://127.0.0.1/files/guide.pdf\r\nDestination Computer\\<InstallDir>*0*0*0|Program Files\r\n' \
    >>"$source/data.inf"
  "$host/tools/pack/quillon-pack" build "$source" "$media" >/dev/null || return 1
  cp "$win/src/programs/setup.exe" "$media/"
  local drive="$WINEPREFIX/drive_c"
  chmod -R u+w "$drive/Tools/Tallyo Notes" 2>/dev/null
  rm -rf "$drive/Tools/Tallyo Notes"
  web_server_start "/files/guide.pdf=slow:3000000:16384:25" || return 1
  (cd "$media" && QUILLON_AUTOPILOT=$(winepath -w "$src/examples/demo/install.autopilot") \
    QUILLON_PROMPT_LOG=$(winepath -w "$work/prompts-web-demo.txt") \
    timeout 180 wine setup.exe) &
  local setup=$!
  for _ in $(seq 1 600); do
    grep -q 'GET /files/guide.pdf' "$work/httpd.log" 2>/dev/null && break
    sleep 0.1
  done
  # Long enough for the first reports, well before the end (about 5 s).
  sleep 2.5
  xwd -root -silent | convert xwd:- "$shot"
  wait "$setup"
  local status=$?
  web_server_stop
  echo "exit status $status"
  [ "$status" -eq 0 ] || return 1
  [ -s "$shot" ] || { echo "no screenshot"; return 1; }
  echo "screenshot: $shot, $(identify -format '%k' "$shot") colours"
  [ "$(stat -c %s "$drive/Tools/Tallyo Notes/guide.pdf")" -eq 3000000 ]
}
check web_download_screenshot web_download_screenshot

# The web layer's other operations over WinINet: a variable's text (an
# error page gives nothing), the password probe's first ten bytes, and a
# download cancelled while the file arrives. (A read waiting on a server
# gone quiet is not woken by closing its handle under Wine, only by the
# 30-second receive time-out; the sim's tests cover that case.)
web_texts_and_cancel() {
  web_server_start "/files/notes.txt=file:$web_served/notes.txt" \
    "/check?p=Secret=file:$web_served/notes.txt" "/files/slow.bin=slow:3000000:4096:30" ||
    return 1
  local probe="$win/tests/wine/web_probe.exe" out
  mkdir -p "$WINEPREFIX/drive_c/qnweb"
  rm -f "$WINEPREFIX/drive_c/qnweb/"*
  out=$(wine "$probe" text http://127.0.0.1/files/notes.txt | tr -d '\r')
  echo "$out"
  [ "$out" = "text=Notes served over HTTP.
Second line, then an end." ] || return 1
  out=$(wine "$probe" text http://127.0.0.1/files/missing.txt | tr -d '\r')
  [ "$out" = "text=" ] || { echo "$out"; return 1; }
  out=$(wine "$probe" probe 'http://127.0.0.1/check?p=Secret' | tr -d '\r')
  echo "$out"
  [ "$out" = "reply=Notes serv" ] || return 1
  out=$(timeout 60 wine "$probe" cancel http://127.0.0.1/files/slow.bin 'C:\qnweb\slow.bin' |
    tr -d '\r')
  web_server_stop
  echo "$out"
  echo "requests:"
  cat "$work/httpd.log"
  grep -q 'GET /check?p=Secret' "$work/httpd.log" || return 1
  [ "$out" = "$(printf 'partial-before=present\nresult=cancelled\npartial-after=absent\ntarget=absent\nstopped-within-5s=yes')" ]
}
check web_texts_and_cancel web_texts_and_cancel
