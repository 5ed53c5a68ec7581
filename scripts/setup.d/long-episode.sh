#!/usr/bin/env bash
# A long episode of the local stand-in service for resume and seek tests of the player, generated with
# ffmpeg into .deps/media/long/episode.mkv (not committed): 25 minutes of a small test picture with a tone,
# a key frame every 10 seconds, small enough to serve quickly.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/setup.d/lib/media_folder.sh"
media_folder_begin "$here/.deps/media/long" .generated-v1 "setup: making the long episode for the stand-in service"
seconds=1500
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc2=size=320x180:rate=10:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=$seconds" \
  -c:v libx264 -preset ultrafast -crf 38 -g 100 -c:a aac -b:a 24k -ac 1 "$tmp/episode.mkv"
media_folder_finish
