#!/usr/bin/env bash
# Narrated story parts of the local stand-in service, spoken by espeak-ng (Vietnamese voice "vi", a lower
# and a higher variant for the two narrators) and encoded by ffmpeg as MP3 into
# .deps/media/story/<story slug>/<chapter>-<voice>-<part>.mp3 (not committed). Each part is padded or cut to
# the length that devserver/fixtures/stories.json gives it.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/setup.d/lib/media_folder.sh"
media_folder_begin "$here/.deps/media/story" .generated-v2 "setup: making the story narration for the stand-in service"

part() {  # file, espeak voice, pitch, seconds, text
  local file=$1 voice=$2 pitch=$3 seconds=$4 text=$5
  espeak-ng -v "$voice" -p "$pitch" -s 150 -w "$tmp/speech.wav" "$text"
  ffmpeg -hide_banner -loglevel error -y -i "$tmp/speech.wav" \
    -af "apad=whole_dur=$seconds" -t "$seconds" -ac 1 -ar 44100 -c:a libmp3lame -b:a 64k \
    -metadata title="Tiếng Sáo Bên Sông Hương" -metadata artist="TAVIRELO" "$tmp/$file"
}

slug=tieng-sao-ben-song-huong
mkdir -p "$tmp/$slug"
part "$slug/1-bac-nam-1.mp3" vi 40 8 "Chương một. Bến đò lúc tờ mờ sáng. Sương còn phủ kín mặt sông khi Tí chống sào đẩy con đò ra khỏi bến."
part "$slug/1-bac-nam-2.mp3" vi 40 6 "Nước Hương Giang lặng như tờ, chỉ có tiếng mái chèo khua nhẹ."
part "$slug/1-bac-nu-1.mp3" vi+f3 70 8 "Chương một. Bến đò lúc tờ mờ sáng. Sương còn phủ kín mặt sông khi Tí chống sào đẩy con đò ra khỏi bến."
part "$slug/1-bac-nu-2.mp3" vi+f3 70 6 "Nước Hương Giang lặng như tờ, chỉ có tiếng mái chèo khua nhẹ."
part "$slug/2-bac-nam-1.mp3" vi 40 7 "Chương hai. Ông lão mù. Ông lão ngồi ở mũi đò như mọi sáng, hai tay ôm cây sáo trúc."
# Chapter 3: the same ten seconds cut in two parts by one narrator and in three by the other.
part "$slug/3-bac-nam-1.mp3" vi 40 5 "Chương ba. Cây sáo trúc."
part "$slug/3-bac-nam-2.mp3" vi 40 5 "Ông lão trao cây sáo cho Tí."
part "$slug/3-bac-nu-1.mp3" vi+f3 70 4 "Chương ba. Cây sáo trúc."
part "$slug/3-bac-nu-2.mp3" vi+f3 70 3 "Ông lão trao cây sáo."
part "$slug/3-bac-nu-3.mp3" vi+f3 70 3 "Cho Tí."
rm -f "$tmp/speech.wav"
media_folder_finish
