#!/usr/bin/env bash
# Signs a copy of each program with a throwaway certificate and checks that
# the signature verifies against it, and that a changed byte breaks it.
# Usage: check_signing.sh PROGRAM.exe...
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quillon Setup test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null

flip_byte() {  # flip_byte FILE OFFSET
  local byte
  byte=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

for program in "$@"; do
  signed="$work/$(basename "$program")"
  cp "$program" "$signed"
  bash "$src/tools/sign/sign-programs.sh" --cert "$work/cert.pem" --key "$work/key.pem" \
    "$signed" >/dev/null
  if ! osslsigncode verify -CAfile "$work/cert.pem" -in "$signed" >"$work/verify.txt" 2>&1; then
    cat "$work/verify.txt"
    echo "$(basename "$program"): the signed program does not verify"
    exit 1
  fi
  grep -q "Quillon Setup test signer" "$work/verify.txt" || { echo "signer not named"; exit 1; }

  # One byte of the code changed: the digest no longer matches.
  flip_byte "$signed" 1024
  if osslsigncode verify -CAfile "$work/cert.pem" -in "$signed" >/dev/null 2>&1; then
    echo "$(basename "$program"): a changed program still verifies"
    exit 1
  fi
  echo "$(basename "$program"): signed, verified, and refused once changed"
done
