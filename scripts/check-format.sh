#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# with the project's .clang-format, and names those files.
set -uo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "not formatted (clang-format -i FILE):" $bad >&2
  exit 1
fi
echo "format: ${#files[@]} files checked"
