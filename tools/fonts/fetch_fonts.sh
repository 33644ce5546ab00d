#!/usr/bin/env bash
# Refreshes the committed font files in src/fonts/ from the npm @fontsource packages (SIL OFL).
# The program loads them from its resources; nothing here runs at build or run time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm init -y >/dev/null
npm install --silent --no-audit --no-fund @fontsource/abeezee@5 @fontsource/reem-kufi@5 @fontsource/graduate@5
out=$root/src/fonts
mkdir -p "$out"
copy() {  # package, file names...
  local pkg=$1; shift
  for f in "$@"; do cp "node_modules/@fontsource/$pkg/files/$f" "$out/"; done
  cp "node_modules/@fontsource/$pkg/LICENSE" "$out/LICENSE-$pkg"
}
copy abeezee abeezee-latin-400-normal.woff2 abeezee-latin-ext-400-normal.woff2 \
  abeezee-latin-400-italic.woff2
copy reem-kufi reem-kufi-latin-400-normal.woff2 reem-kufi-latin-500-normal.woff2 \
  reem-kufi-latin-700-normal.woff2
copy graduate graduate-latin-400-normal.woff2
echo "fonts: copied into $out"
