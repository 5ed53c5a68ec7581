#!/usr/bin/env bash
# Test media of the local stand-in service, generated with ffmpeg into .deps/media (not committed):
#   hls/master.m3u8 with the variants 480p, 720p and 1080p (2-second segments), episode.mkv,
#   subtitles vi.ass, en.ass and vi.vtt, seek thumbnails (thumbs/sprite.jpg with thumbs/thumbs.vtt), and
#   episode-tracks.mkv with several audio and subtitle tracks as the service's files carry them: declared "ja"
#   and "vi" audio, an untitled embedded "jpn" copy of the first, and ASS and WebVTT subtitles.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
media="$here/.deps/media"
stamp="$media/.generated-v2"
[ -f "$stamp" ] && exit 0

echo "setup: making the test media for the stand-in service"
tmp=$(mktemp -d "$here/.deps/media.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
seconds=12
source=(-f lavfi -i "testsrc2=size=1920x1080:rate=24:duration=$seconds" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds")
quiet=(-hide_banner -loglevel error -y)

mkdir -p "$tmp/hls" "$tmp/thumbs"
ffmpeg "${quiet[@]}" "${source[@]}" \
  -filter_complex "[0:v]split=3[a][b][c];[a]scale=854:480[v480];[b]scale=1280:720[v720];[c]copy[v1080]" \
  -map "[v480]" -map "[v720]" -map "[v1080]" -map 1:a -map 1:a -map 1:a \
  -c:v libx264 -preset veryfast -profile:v main -g 48 -keyint_min 48 -sc_threshold 0 \
  -b:v:0 900k -b:v:1 2200k -b:v:2 4500k -c:a aac -b:a 128k -ac 2 \
  -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename "$tmp/hls/%v/seg%03d.ts" \
  -master_pl_name master.m3u8 -var_stream_map "v:0,a:0,name:480p v:1,a:1,name:720p v:2,a:2,name:1080p" \
  "$tmp/hls/%v/index.m3u8"

ffmpeg "${quiet[@]}" "${source[@]}" -vf scale=1280:720 -c:v libx264 -preset veryfast -c:a aac -b:a 128k \
  -metadata title="Tập thử nghiệm" "$tmp/episode.mkv"

ass_file() {  # language code, style font, then the dialogue lines
  local lang=$1; shift
  {
    printf '[Script Info]\nTitle: %s\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n' "$lang"
    printf '[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n'
    printf 'Style: Default,Be Vietnam Pro,64,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,3,1,2,60,60,50,1\n'
    printf 'Style: Note,Be Vietnam Pro,44,&H0000D7FF,&H000000FF,&H00000000,&H80000000,0,1,0,0,100,100,0,0,1,2,0,8,60,60,40,1\n\n'
    printf '[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n'
    local start=0 line
    for line in "$@"; do
      printf 'Dialogue: 0,0:00:%02d.00,0:00:%02d.50,%s\n' "$start" "$((start + 1))" "$line"
      start=$((start + 2))
    done
  } > "$tmp/$lang.ass"
}
ass_file vi "Note,,0,0,0,,Vietsub bởi nhóm dịch TAVIRELO" \
  "Default,Tiêu Viêm,0,0,0,,Ba mươi năm hà đông, ba mươi năm hà tây!" \
  "Default,Tiêu Viêm,0,0,0,,Đừng khinh thiếu niên nghèo!" \
  "Default,Dược Lão,0,0,0,,Tiểu tử, con đường tu luyện còn dài lắm." \
  "Default,Tiêu Viêm,0,0,0,,Con sẽ không bỏ cuộc đâu, sư phụ." \
  "Default,,0,0,0,,{\\i1}Hết tập{\\i0}"
ass_file en "Note,,0,0,0,,Subtitles by the TAVIRELO team" \
  "Default,Xiao Yan,0,0,0,,Thirty years east of the river, thirty years west!" \
  "Default,Xiao Yan,0,0,0,,Never look down on a poor young man!" \
  "Default,Yao Lao,0,0,0,,Kid, the road of cultivation is long." \
  "Default,Xiao Yan,0,0,0,,I will not give up, master." \
  "Default,,0,0,0,,{\\i1}End of episode{\\i0}"

{
  printf 'WEBVTT\n\n'
  printf '00:00:02.000 --> 00:00:03.500\nBa mươi năm hà đông, ba mươi năm hà tây!\n\n'
  printf '00:00:04.000 --> 00:00:05.500\nĐừng khinh thiếu niên nghèo!\n\n'
  printf '00:00:06.000 --> 00:00:07.500\nTiểu tử, con đường tu luyện còn dài lắm.\n\n'
} > "$tmp/vi.vtt"

ffmpeg "${quiet[@]}" -f lavfi -i "testsrc2=size=854x480:rate=24:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
  -f lavfi -i "sine=frequency=660:sample_rate=48000:duration=$seconds" \
  -i "$tmp/vi.ass" -i "$tmp/en.ass" -i "$tmp/vi.vtt" \
  -map 0:v -map 1:a -map 2:a -map 1:a -map 3 -map 4 -map 5 \
  -c:v libx264 -preset veryfast -c:a:0 aac -ac:a:0 2 -c:a:1 ac3 -ac:a:1 6 -c:a:2 aac -ac:a:2 2 \
  -c:s:0 ass -c:s:1 ass -c:s:2 webvtt \
  -metadata:s:a:0 language=ja -metadata:s:a:0 title="Tiếng Nhật" \
  -metadata:s:a:1 language=vi -metadata:s:a:1 title="Thuyết minh" \
  -metadata:s:a:2 language=jpn \
  -metadata:s:s:0 language=vi -metadata:s:s:0 title="Tiếng Việt" \
  -metadata:s:s:1 language=en -metadata:s:s:1 title="English" \
  -metadata:s:s:2 language=vi -metadata:s:s:2 title="Tiếng Việt (VTT)" \
  -disposition:a:0 default -disposition:a:1 0 -disposition:a:2 0 \
  -metadata title="Tập thử nghiệm nhiều luồng" "$tmp/episode-tracks.mkv"

# One 160x90 frame every 2 seconds, six in a 3x2 sprite, and the cues that point into it.
ffmpeg "${quiet[@]}" -f lavfi -i "testsrc2=size=1920x1080:rate=24:duration=$seconds" \
  -vf "fps=1/2,scale=160:90,tile=3x2" -frames:v 1 "$tmp/thumbs/sprite.jpg"
{
  printf 'WEBVTT\n\n'
  for i in 0 1 2 3 4 5; do
    printf '00:00:%02d.000 --> 00:00:%02d.000\nsprite.jpg#xywh=%d,%d,160,90\n\n' $((i * 2)) $((i * 2 + 2)) $(((i % 3) * 160)) $(((i / 3) * 90))
  done
} > "$tmp/thumbs/thumbs.vtt"

# Replace only what this step makes: other steps keep their own folders under .deps/media.
mkdir -p "$media"
for item in hls thumbs episode.mkv episode-tracks.mkv vi.ass en.ass vi.vtt; do
  [ -e "$tmp/$item" ] || continue
  rm -rf "${media:?}/$item"
  mv "$tmp/$item" "$media/$item"
done
touch "$stamp"
