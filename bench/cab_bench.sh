#!/bin/sh
# Cabinet extraction benchmark: builds an MSZIP cabinet of about SIZE_MB
# megabytes (default 200) in COUNT files (default 3000) with gcab, extracts
# it with quillon-pack, cabextract and gcab, checks that all three wrote the
# same files, and prints wall time, throughput, ratios and peak memory.
# A second, tenth-size cabinet shows whether quillon-pack's peak memory
# depends on the payload.
# usage: bench/cab_bench.sh [SIZE_MB] [COUNT]   (QUILLON_PACK=path overrides)
set -eu
size_mb=${1:-200}
count=${2:-3000}
root=$(cd "$(dirname "$0")/.." && pwd)
pack=${QUILLON_PACK:-$root/build/cab/tools/pack/quillon-pack}
work=${BENCH_DIR:-$root/build/cab-bench}
for tool in gcab cabextract /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$pack" ] || { echo "build quillon-pack first: $pack" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
echo "payload: ${size_mb} MB in $count files"
python3 "$root/bench/cab/make_payload.py" "$work/payload" "$size_mb" "$count"
small_mb=$(python3 -c "print($size_mb / 10)")
python3 "$root/bench/cab/make_payload.py" "$work/payload_small" "$small_mb" "$((count / 10))"
(cd "$work/payload" && gcab -c -z "$work/bench.cab" ./*)
(cd "$work/payload_small" && gcab -c -z "$work/small.cab" ./*)
payload_bytes=$(du -sb "$work/payload" | cut -f1)
echo "cabinet: $(stat -c %s "$work/bench.cab") bytes for $payload_bytes payload bytes"

# run NAME OUTDIR COMMAND...: times one extraction, keeps seconds and peak KB.
run() {
  name=$1 out=$2
  shift 2
  rm -rf "$out" && mkdir -p "$out"
  sync
  /usr/bin/time -v -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.err" || {
    echo "$name failed:" >&2
    cat "$work/$name.err" >&2
    exit 1
  }
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time")
  seconds=$(echo "$elapsed" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$name.time")
  echo "$name $seconds $peak" >> "$work/results"
}

: > "$work/results"
run quillon-pack "$work/out_qn" "$pack" extract "$work/bench.cab" "$work/out_qn"
run cabextract "$work/out_cx" cabextract -q -d "$work/out_cx" "$work/bench.cab"
run gcab "$work/out_gc" sh -c "cd '$work/out_gc' && gcab -x '$work/bench.cab'"
run quillon-pack-small "$work/out_qn_small" "$pack" extract "$work/small.cab" "$work/out_qn_small"

diff -rq "$work/out_qn" "$work/out_cx" >/dev/null || { echo "quillon-pack and cabextract differ" >&2; exit 1; }
diff -rq "$work/out_qn" "$work/out_gc" >/dev/null || { echo "quillon-pack and gcab differ" >&2; exit 1; }
echo "outputs identical (quillon-pack, cabextract, gcab)"

awk -v bytes="$payload_bytes" '
  { name[NR] = $1; secs[NR] = $2; peak[NR] = $3; if ($1 == "cabextract") ref = $2 }
  END {
    printf "%-20s %9s %10s %14s %12s\n", "extractor", "seconds", "MB/s", "vs cabextract", "peak RSS KB"
    for (i = 1; i <= NR; i++) {
      mbs = name[i] ~ /small/ ? "-" : sprintf("%.1f", bytes / 1048576 / (secs[i] > 0 ? secs[i] : 0.01))
      ratio = name[i] ~ /small/ ? "-" : sprintf("%.2fx", ref / (secs[i] > 0 ? secs[i] : 0.01))
      printf "%-20s %9.2f %10s %14s %12d\n", name[i], secs[i], mbs, ratio, peak[i]
    }
  }' "$work/results"
echo "(vs cabextract: >1 is faster; quillon-pack-small is the tenth-size cabinet)"
