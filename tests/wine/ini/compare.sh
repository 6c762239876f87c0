#!/bin/bash
# Runs the INI query script through the simulated platform and through the
# system's own profile functions under Wine, and compares every answer.
#
#   compare.sh HOST_PROBE WIN_PROBE
#
# The caller sets WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES. Prints each
# case that differs and a final line "ini: N passed, M failed"; exits
# non-zero on any difference.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 HOST_PROBE WIN_PROBE" >&2
  exit 2
fi
host_probe=$1
win_probe=$2
here=$(cd "$(dirname "$0")" && pwd)
queries=$here/queries.txt

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/host" "$scratch/win"
cp "$here"/corpus/*.ini "$scratch/host/"
cp "$here"/corpus/*.ini "$scratch/win/"

status=0
if ! "$host_probe" "$scratch/host" <"$queries" >"$scratch/host.out"; then
  echo "ini: the host probe failed" >&2
  status=1
fi
# The profile functions convert through the code page, which Wine takes from
# the locale: pin it to Windows-1252.
win_folder=$(LC_ALL=C.UTF-8 winepath -w "$scratch/win" 2>/dev/null)
if ! LC_ALL=C.UTF-8 wine "$win_probe" "$win_folder" <"$queries" >"$scratch/win.raw"; then
  echo "ini: the Windows probe failed" >&2
  status=1
fi
tr -d '\r' <"$scratch/win.raw" >"$scratch/win.out"

# Each output line is "ID answer"; compare by ID in script order.
awk -v host="$scratch/host.out" -v win="$scratch/win.out" '
  function load(file, map, order,   line, id, n) {
    n = 0
    while ((getline line < file) > 0) {
      id = substr(line, 1, index(line, " ") - 1)
      map[id] = substr(line, index(line, " ") + 1)
      order[++n] = id
    }
    return n
  }
  BEGIN {
    nh = load(host, h, ho)
    nw = load(win, w, wo)
    passed = 0; failed = 0
    for (i = 1; i <= nw; i++) {
      id = wo[i]
      if (!(id in h)) {
        printf "DIFF %s\n  sim:  <no answer>\n  wine: %s\n", id, w[id]; failed++
      } else if (h[id] != w[id]) {
        printf "DIFF %s\n  sim:  %s\n  wine: %s\n", id, h[id], w[id]; failed++
      } else {
        passed++
      }
    }
    for (i = 1; i <= nh; i++) {
      if (!(ho[i] in w)) { printf "DIFF %s\n  sim:  %s\n  wine: <no answer>\n", ho[i], h[ho[i]]; failed++ }
    }
    printf "ini: %d passed, %d failed\n", passed, failed
    exit failed > 0 ? 1 : 0
  }' || status=1
exit $status
