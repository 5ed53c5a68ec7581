#!/usr/bin/env bash
# An HLS episode of the local stand-in service whose sound comes as separate renditions, for the local remux
# into one Matroska file: .deps/media/hls-tracks/master.m3u8 (not committed) with video-only variants 480p and
# 720p, audio renditions "zh" and "vi" (DEFAULT=YES) and a WebVTT subtitle rendition, 2-second segments.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/setup.d/lib/media_folder.sh"
media_folder_begin "$here/.deps/media/hls-tracks" .generated-v1 "setup: making the HLS copy with separate sound streams for the stand-in service"
seconds=6
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc2=size=1280x720:rate=24:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
  -f lavfi -i "sine=frequency=660:sample_rate=48000:duration=$seconds" \
  -filter_complex "[0:v]split=2[a][b];[a]scale=854:480[v480];[b]copy[v720]" \
  -map "[v480]" -map "[v720]" -map 1:a -map 2:a \
  -c:v libx264 -preset veryfast -g 48 -keyint_min 48 -sc_threshold 0 -b:v:0 900k -b:v:1 2200k \
  -c:a aac -b:a 96k -ac 2 \
  -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename "$tmp/%v/seg%03d.ts" -master_pl_name master.m3u8 \
  -var_stream_map "v:0,agroup:aud,name:480p v:1,agroup:aud,name:720p a:0,agroup:aud,language:zh,name:zh a:1,agroup:aud,language:vi,default:yes,name:vi" \
  "$tmp/%v/index.m3u8"

mkdir -p "$tmp/sub"
{
  printf 'WEBVTT\n\n'
  printf '00:00:01.000 --> 00:00:02.500\nBa mươi năm hà đông, ba mươi năm hà tây!\n\n'
  printf '00:00:03.000 --> 00:00:04.500\nĐừng khinh thiếu niên nghèo!\n'
} > "$tmp/sub/vi.vtt"
printf '#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:%d\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:%d.0,\nvi.vtt\n#EXT-X-ENDLIST\n' \
  "$seconds" "$seconds" > "$tmp/sub/index.m3u8"
sed -i 's/^#EXT-X-VERSION:3$/&\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID="sub",NAME="Tiếng Việt",LANGUAGE="vi",DEFAULT=YES,URI="sub\/index.m3u8"/' \
  "$tmp/master.m3u8"
media_folder_finish
