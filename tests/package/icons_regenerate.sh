#!/usr/bin/env bash
# The committed icons are exactly what render_icons writes now (same Mesa, same bytes), and
# there is one at each size the desktop entry's theme lookup expects.
set -euo pipefail
render_icons=$1
committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$render_icons" "$scratch"
for size in 16 32 48 64 128 256; do
  [ -n "$(ls "$committed/${size}x$size/apps/"*.png 2>/dev/null)" ] || { echo "no committed ${size}x$size icon"; exit 1; }
done
diff -r "$committed" "$scratch" || { echo "the committed icons differ from render_icons' output: run scripts/make-assets"; exit 1; }
echo "committed icons match render_icons"
