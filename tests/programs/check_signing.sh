#!/usr/bin/env bash
# Signs a copy of a program with a throwaway certificate and checks that the
# signature verifies against it, and that a changed byte breaks it.
# Usage: check_signing.sh PROGRAM.exe
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quillon Setup test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
cp "$1" "$work/program.exe"
bash "$src/tools/sign/sign-programs.sh" --cert "$work/cert.pem" --key "$work/key.pem" \
  "$work/program.exe" >/dev/null
if ! osslsigncode verify -CAfile "$work/cert.pem" -in "$work/program.exe" >"$work/verify.txt" 2>&1; then
  cat "$work/verify.txt"
  echo "the signed program does not verify"
  exit 1
fi
grep -q "Quillon Setup test signer" "$work/verify.txt" || { echo "signer not named"; exit 1; }

# One byte of the code changed: the digest no longer matches.
python3 - "$work/program.exe" <<'PY'
import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(0x400)
    b = f.read(1)
    f.seek(0x400)
    f.write(bytes([b[0] ^ 0xFF]))
PY
if osslsigncode verify -CAfile "$work/cert.pem" -in "$work/program.exe" >/dev/null 2>&1; then
  echo "a changed program still verifies"
  exit 1
fi
