#!/bin/sh
# Regenerates expected/<cabinet>.manifest for every cabinet that cabextract
# extracts without error: name, size, SHA-256, modification time (TZ=UTC)
# and whether the file came out read-only, tab-separated, sorted by name.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export TZ=UTC
mkdir -p "$here/expected"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$here/cabinets"
for cab in *.cab; do
  # Parts 2-5 are covered from part 1; embedded cabinets are for searching
  # readers, which this one is not.
  # hidden-files.cab: cabextract ignores the header's first-file offset; the
  # reader follows it (corpus_test.cpp checks that case by hand).
  case $cab in cabd_multi_basic_pt[2-5].cab | search_* | hidden-files.cab) continue ;; esac
  rm -rf "$work/out"; mkdir "$work/out"
  if cabextract -q -d "$work/out" "$cab" >/dev/null 2>&1; then
    (cd "$work/out" && for f in *; do
      mode=rw; [ -w "$f" ] || mode=ro
      printf '%s\t%s\t%s\t%s\t%s\n' "$f" "$(stat -c %s "$f")" \
        "$(sha256sum "$f" | cut -d' ' -f1)" "$(date -r "$f" '+%Y-%m-%d %H:%M:%S')" "$mode"
    done) | sort > "$here/expected/$cab.manifest"
  fi
done
