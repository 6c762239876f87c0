#!/bin/sh
# Makes the demo's animated splash, media/setup.gif (setup shows the file
# setup.<extension of SPLASH a2> of its own folder): a 160x100 frame, then
# three squares that come up one by one, a second apart, each drawn over the
# last (disposal "none"); the last stays one and a half seconds. Needs
# ImageMagick's convert.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 160x100 xc:'#24507a' -fill '#f0f0e8' -draw "rectangle 8,8 151,91" \
  -fill '#24507a' -draw "rectangle 14,14 145,85" "$work/base.gif"
convert -size 36x36 xc:'#e8a33c' "$work/a.gif"
convert -size 36x36 xc:'#4caf6a' "$work/b.gif"
convert -size 36x36 xc:'#d8504a' "$work/c.gif"
mkdir -p "$here/media"
convert -dispose none -delay 100 "$work/base.gif" \
  -delay 100 -page +22+32 "$work/a.gif" \
  -delay 100 -page +62+32 "$work/b.gif" \
  -delay 150 -page +102+32 "$work/c.gif" \
  -loop 0 -set page 160x100 "$here/media/setup.gif"
