#!/usr/bin/env bash
# The stand-in's 720p HLS episode again with fragmented MP4 segments, for the engine's start benchmark:
# .deps/media/hls-fmp4/index.m3u8 (not committed), the same pictures and sound in an init segment and 2-second
# .m4s segments. Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/setup.d/lib/media_folder.sh"
media_folder_begin "$here/.deps/media/hls-fmp4" .generated-v1 "setup: making the fMP4 HLS copy for the stand-in service"
ffmpeg -hide_banner -loglevel error -y -i "$here/.deps/media/hls/720p/index.m3u8" -c copy -bsf:a aac_adtstoasc \
  -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 \
  -hls_segment_filename "$tmp/seg%03d.m4s" "$tmp/index.m3u8"
media_folder_finish
