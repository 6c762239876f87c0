#!/usr/bin/env bash
# Signs the project's Windows programs in place with an Authenticode
# signature (SHA-256), e.g. setup.exe beside a package's media and
# qnexec.exe before `quillon-pack build` packs it.
# Usage: sign-programs.sh --cert CERT.pem --key KEY.pem [--pass FILE] [--timestamp URL] PROGRAM.exe...
set -euo pipefail

cert= key= pass= timestamp=
while [ $# -gt 0 ]; do
  case "$1" in
    --cert) cert=$2; shift 2 ;;
    --key) key=$2; shift 2 ;;
    --pass) pass=$2; shift 2 ;;
    --timestamp) timestamp=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "sign-programs: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ -z "$cert" ] || [ -z "$key" ] || [ $# -eq 0 ]; then
  echo "usage: $0 --cert CERT.pem --key KEY.pem [--pass FILE] [--timestamp URL] PROGRAM.exe..." >&2
  exit 2
fi
command -v osslsigncode >/dev/null || { echo "sign-programs: osslsigncode is not installed" >&2; exit 1; }

extra=()
[ -n "$pass" ] && extra+=(-readpass "$pass")
[ -n "$timestamp" ] && extra+=(-t "$timestamp")
for program in "$@"; do
  # Sign into a new file beside it and replace the program only when the
  # signature was written: a failure leaves the program as it was.
  signed="$program.signing"
  rm -f "$signed"
  if ! osslsigncode sign -certs "$cert" -key "$key" "${extra[@]}" -h sha256 \
      -n "Quillon Setup" -in "$program" -out "$signed" >/dev/null; then
    rm -f "$signed"
    echo "sign-programs: could not sign $program" >&2
    exit 1
  fi
  mv -f "$signed" "$program"
  echo "signed $program"
done
