#!/usr/bin/env bash
# Noto Serif (OFL), the story reader's serif face: the regular and bold files of Debian's package
# fonts-noto-core, fetched by apt-get and unpacked aside (the machine's fonts stay as they are), and the
# licence text of the package's copyright file, copied into .deps/fonts/NotoSerif (not committed), which the
# build embeds. Idempotent: a finished folder carries its licence file and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
target="$here/.deps/fonts/NotoSerif"
[ -f "$target/OFL.txt" ] && exit 0
echo "setup: copying the Noto Serif font into $target"
mkdir -p "$(dirname "$target")"
tmp=$(mktemp -d "$target.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# A machine that had every package already may never have read the package lists.
(cd "$tmp" && { apt-get download -q fonts-noto-core 2>/dev/null ||
  { "${as_root[@]}" apt-get update -q >/dev/null && apt-get download -q fonts-noto-core; }; })
dpkg-deb -x "$tmp"/fonts-noto-core_*.deb "$tmp/package"
mkdir "$tmp/fonts"
for weight in Regular Bold; do
  cp "$tmp/package/usr/share/fonts/truetype/noto/NotoSerif-$weight.ttf" "$tmp/fonts/"
done
# The licence file as the fonts' own: the authors' lines of the package's first stanza, the grant, the title
# and the OFL-1.1 text of the machine-readable copyright file, its lines unindented and its " ." lines blank.
copyright="$tmp/package/usr/share/doc/fonts-noto-core/copyright"
{
  awk '/^Copyright:/ { inside = 1; next } inside && /^ / { sub(/^ +/, ""); print "Copyright " $0; next } inside { exit }' \
    "$copyright"
  echo
  echo "This Font Software is licensed under the SIL Open Font License, Version 1.1."
  echo
  echo "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007"
  echo
  awk '/^License: OFL-1.1$/ { inside = 1; text = ""; next }
       inside && /^ / { line = substr($0, 2); text = text (line == "." ? "" : line) "\n"; next }
       { inside = 0; if (text != "") kept = text }
       END { if (text != "") kept = text; printf "%s", kept }' "$copyright"
} > "$tmp/fonts/OFL.txt"
grep -q "PREAMBLE" "$tmp/fonts/OFL.txt" || { echo "no OFL text in the package's copyright file" >&2; exit 1; }
chmod 755 "$tmp/fonts"
rm -rf "$target"
mv "$tmp/fonts" "$target"
