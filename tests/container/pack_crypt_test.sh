#!/bin/sh
# quillon-pack encrypt / decrypt end to end: round trip with the engine's
# padding, the container's error texts on stderr with a non-zero status, and
# usage on a wrong argument count. Argument: the quillon-pack program.
set -u
PACK=$1
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '[APPINFO]\r\nProductName=Test\r\n' >"$DIR/setup.inf"   # 29 bytes
"$PACK" encrypt "$DIR/setup.inf" "$DIR/setup.nsx" || fail "encrypt status"
[ "$(wc -c <"$DIR/setup.nsx")" -eq 64 ] || fail "container size"
"$PACK" decrypt "$DIR/setup.nsx" "$DIR/out.inf" || fail "decrypt status"
{ cat "$DIR/setup.inf"; printf '\000\000\000'; } >"$DIR/expected"   # padded to 32
cmp -s "$DIR/out.inf" "$DIR/expected" || fail "round trip"

# The engine's key is AES-128-ECB with key ".p..ov.#.58061.p" behind the signature.
if command -v openssl >/dev/null 2>&1; then
  tail -c +33 "$DIR/setup.nsx" >"$DIR/ct"
  openssl enc -d -aes-128-ecb -nopad -K 2e702e2e6f762e232e35383036312e70 -in "$DIR/ct" \
    -out "$DIR/ossl" || fail "openssl"
  cmp -s "$DIR/ossl" "$DIR/expected" || fail "openssl round trip"
fi

expect_error() {  # expected-status expected-stderr command...
  want_status=$1 want=$2
  shift 2
  "$@" 2>"$DIR/err"
  status=$?
  [ "$status" -eq "$want_status" ] || fail "status $status for $*"
  [ "$(cat "$DIR/err")" = "$want" ] || fail "message '$(cat "$DIR/err")' for $*"
}

expect_error 1 "quillon-pack decrypt: FileCrypt ERROR: Cannot open File $DIR/none.nsx!" \
  "$PACK" decrypt "$DIR/none.nsx" "$DIR/x"
expect_error 1 "quillon-pack encrypt: FileCrypt ERROR: Cannot open File $DIR/none.inf!" \
  "$PACK" encrypt "$DIR/none.inf" "$DIR/x"
expect_error 1 "quillon-pack decrypt: FileCrypt ERROR: The same File for Input and Output $DIR/setup.nsx!" \
  "$PACK" decrypt "$DIR/setup.nsx" "$DIR/setup.nsx"
expect_error 1 "quillon-pack decrypt: FileCrypt ERROR: File $DIR/setup.inf cannot be Correctly Decrypted!" \
  "$PACK" decrypt "$DIR/setup.inf" "$DIR/x"
head -c 40 "$DIR/setup.nsx" >"$DIR/cut.nsx"
expect_error 1 "quillon-pack decrypt: Illegal Block Size!" "$PACK" decrypt "$DIR/cut.nsx" "$DIR/x"
expect_error 2 "usage: quillon-pack decrypt IN OUT" "$PACK" decrypt "$DIR/setup.nsx"
expect_error 2 "usage: quillon-pack encrypt IN OUT" "$PACK" encrypt a b c
echo "pack_crypt_test: ok"
