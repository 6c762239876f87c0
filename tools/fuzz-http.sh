#!/bin/sh
# Builds the fuzz target of the sim's HTTP client and the web layer with
# clang (libFuzzer, address and undefined-behaviour sanitizers) and runs it
# for SECONDS seconds, seeded with answers of every framing and status the
# client meets. Findings land in build/fuzz-http/findings/.
# usage: tools/fuzz-http.sh SECONDS [extra libFuzzer options]
set -eu
seconds=${1:?usage: tools/fuzz-http.sh SECONDS}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz-http
mkdir -p "$out/corpus" "$out/findings" "$out/obj"

# A seed is one control byte (bit 0: the stream fails at its end, bit 1:
# the answer arrives whole) and the answer.
seed() {  # seed NAME CONTROL TEXT
  [ -f "$out/corpus/$1" ] || printf "\\$2$3" >"$out/corpus/$1"
}
seed length 000 'HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n\r\nhello'
seed chunked 000 'HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nX-Trailer: t\r\n\r\n'
seed close 002 'HTTP/1.0 200 OK\r\nServer: x\r\n\r\nuntil the end'
seed partial 000 'HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-3/10\r\nContent-Length: 4\r\n\r\nabcd'
seed missing 000 'HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found'
seed auth 000 'HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm="r"\r\nContent-Length: 3\r\n\r\nno!'
seed interim 000 'HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok'
seed empty 000 'HTTP/1.1 204 No Content\r\n\r\n'
seed cut 001 'HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this'
seed cutchunk 001 'HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\nA\r\n01234'

sources=$(ls "$root"/src/platform/*.cpp "$root"/src/platform/sim/*.cpp "$root"/src/web/*.cpp)
. "$root/tools/fuzz-objects.sh"
fuzz_objects $sources || exit 1
clang++ $fuzz_flags -fsanitize=fuzzer "$root/fuzz/http_fuzz.cpp" $objects -lssl -lcrypto -lpthread \
  -o "$out/http_fuzz"

cd "$out/findings"
exec "$out/http_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -max_len=16384 -print_final_stats=1 "$@" "$out/corpus"
