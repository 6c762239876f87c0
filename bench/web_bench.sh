#!/bin/sh
# Download benchmark: a SIZE_MB file (default 200) from a local test server,
# fetched ROUNDS times (default 3) by the sim's client through the web layer
# into a file of a sim machine and by curl into a file beside it; prints the
# best throughput of each and their ratio.
# usage: bench/web_bench.sh [SIZE_MB] [ROUNDS]   (BUILD_DIR: build folder)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/host}
bench=$build/bench/web/web_bench
[ -x "$bench" ] || { echo "build it first: cmake --build $build --target web_bench" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is needed" >&2; exit 1; }
work=${BENCH_DIR:-$build/web-bench}
rm -rf "$work"
"$bench" "${1:-200}" "${2:-3}" "$work"
rm -rf "$work"
