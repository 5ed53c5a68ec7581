#!/usr/bin/env bash
# HLS episodes of the local stand-in service whose variant carries its sound in the same stream as the picture,
# for the local remux: .deps/media/hls-muxed/ (not committed) with
#   ts/master.m3u8    an H.264 + AAC variant in MPEG-TS, beside a separate audio rendition "vi" (DEFAULT=YES);
#   hevc/master.m3u8  an HEVC + AAC variant in fragmented MP4, without renditions.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/setup.d/lib/media_folder.sh"
media_folder_begin "$here/.deps/media/hls-muxed" .generated-v1 "setup: making the HLS copy with sound and picture in one stream for the stand-in service"
seconds=4
picture=(-f lavfi -i "testsrc2=size=640x360:rate=24:duration=$seconds")
tone() { echo "sine=frequency=$1:sample_rate=48000:duration=$seconds"; }
segments=(-hls_time 2 -hls_playlist_type vod)

mkdir -p "$tmp/ts/main" "$tmp/ts/vi" "$tmp/hevc/main"
ffmpeg -hide_banner -loglevel error -y "${picture[@]}" -f lavfi -i "$(tone 440)" \
  -map 0:v -map 1:a -c:v libx264 -preset veryfast -g 48 -keyint_min 48 -sc_threshold 0 -c:a aac -b:a 96k -ac 2 \
  -f hls "${segments[@]}" -hls_segment_filename "$tmp/ts/main/seg%03d.ts" "$tmp/ts/main/index.m3u8"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$(tone 660)" -c:a aac -b:a 96k -ac 2 \
  -f hls "${segments[@]}" -hls_segment_filename "$tmp/ts/vi/seg%03d.ts" "$tmp/ts/vi/index.m3u8"
printf '%s\n' '#EXTM3U' '#EXT-X-VERSION:3' \
  '#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID="aud",NAME="vi",LANGUAGE="vi",DEFAULT=YES,AUTOSELECT=YES,URI="vi/index.m3u8"' \
  '#EXT-X-STREAM-INF:BANDWIDTH=1400000,RESOLUTION=640x360,CODECS="avc1.64001e,mp4a.40.2",AUDIO="aud"' \
  'main/index.m3u8' > "$tmp/ts/master.m3u8"

ffmpeg -hide_banner -loglevel error -y "${picture[@]}" -f lavfi -i "$(tone 550)" \
  -map 0:v -map 1:a -c:v libx265 -x265-params log-level=error -preset ultrafast -g 48 -tag:v hvc1 \
  -c:a aac -b:a 96k -ac 2 \
  -f hls "${segments[@]}" -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 \
  -hls_segment_filename "$tmp/hevc/main/seg%03d.m4s" "$tmp/hevc/main/index.m3u8"
printf '%s\n' '#EXTM3U' '#EXT-X-VERSION:7' \
  '#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=640x360,CODECS="hvc1.1.6.L90.90,mp4a.40.2"' \
  'main/index.m3u8' > "$tmp/hevc/master.m3u8"
media_folder_finish
