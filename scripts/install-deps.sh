#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing. Usage: install-deps.sh [host|windows|all]
set -euo pipefail
what=${1:-all}

host_packages=(cmake make g++ libgtest-dev zlib1g-dev openssl libssl-dev cabextract gcab python3
  clang-format)
# wine32 (from the i386 architecture) runs the 32-bit setup.exe; pefile reads
# the programs' resources; osslsigncode signs them.
windows_packages=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev wine wine64 wine32:i386
  xvfb x11-apps x11-utils imagemagick python3-pefile osslsigncode)

case "$what" in
  host) wanted=("${host_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  all) wanted=("${host_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [host|windows|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
