#!/bin/sh
# Install engine benchmark: a package of COUNT files (default 2000) of about
# SIZE_MB megabytes (default 200) built by quillon-pack into one file1.cab,
# unpacked and installed on a sim machine; prints each phase's time and the
# copy phase against cp -r of the same unpacked files.
# usage: bench/engine_bench.sh [SIZE_MB] [COUNT]
#        (BUILD_DIR=build folder with quillon-pack and engine_bench)
set -eu
size_mb=${1:-200}
count=${2:-2000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/engine-core}
pack=$build/tools/pack/quillon-pack
bench=$build/bench/engine/engine_bench
work=${BENCH_DIR:-$build/engine-bench}
for tool in "$pack" "$bench"; do
  [ -x "$tool" ] || { echo "build it first: $tool" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work/src/payload" "$work/src/theme"
python3 "$root/bench/cab/make_payload.py" "$work/src/payload" "$size_mb" "$count"
cp "$root/examples/demo/language.lan" "$work/src/"
printf '[APPINFO]\r\na1=Bench\r\na3={BE0C0000-0000-4000-8000-000000000000}\r\na4=<ProgramFilesFolder>\\Bench\r\na14=No\r\nPREVIEW=0\r\n[BUILDING]\r\n4=Yes\r\n[MERGEMODULES]\r\nTOTAL=0\r\n' > "$work/src/setup.inf"
(cd "$work/src" && find payload -type f | sort | while read -r f; do
  sub=$(dirname "${f#payload/}")
  [ "$sub" = "." ] && sub="" || sub="$(echo "$sub" | tr / '\\')\\"
  printf '%s\r\nDestination Computer\\<InstallDir>%s*0*0*0|\r\n' "$(echo "$f" | tr / '\\')" "$sub"
done) > "$work/src/data.inf"
"$pack" build "$work/src" "$work/media" --compression none
"$bench" "$work/media" "$work/src/setup.inf" "$work/src/data.inf" "$work"
rm -rf "$work"
