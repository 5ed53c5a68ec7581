// Small ASS scripts as the service delivers them: an episode with dialogue, a sign, the opening song and a
// translator's note, and its split form (dialogue script and informational script).
#pragma once

#include <QtCore/QString>

namespace tavirelo::test {

// Provides fixed ASS scripts as raw strings, so override tags such as {\i1} and the line breaks
// reach a parser unchanged. This first script mixes its kinds of text by style name, and its
// events overlap: two lines share 4.00 to 6.00 and the sign starts at 5.00. The first dialogue has
// a comma inside its text, so an event may be split only at its first nine commas, the tenth field
// taking the rest.
inline const QString kEpisodeAss = QStringLiteral(R"([Script Info]
Title: Tập 12
ScriptType: v4.00+
PlayResX: 1920
PlayResY: 1080

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,64,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,40,1
Style: Sign,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,8,20,20,40,1
Style: OP Romaji,Arial,44,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,20,20,40,1
Style: Chú thích,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,7,20,20,40,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,{\i1}Sư huynh, đợi đã!{\i0}
Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0,0,0,,Ta đi trước một bước.
Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0,0,0,,{\an8}Ở trên cao
Dialogue: 0,0:00:05.00,0:00:09.00,Sign,,0,0,0,,Thiên Kiếm Tông
Dialogue: 0,0:00:10.00,0:00:12.00,OP Romaji,,0,0,0,,{\k20}Ha{\k30}ru
Dialogue: 0,0:00:12.00,0:00:14.00,Chú thích,,0,0,0,,Linh thạch: đá chứa linh khí
Comment: 0,0:00:15.00,0:00:16.00,Default,,0,0,0,,ghi chú của người dịch
)");

// Keeps the episode's first line at the same time, 1.50 to 3.20, but without its italic tags. The
// Comment event is never displayed by ASS rules, so this script has a single visible line.
inline const QString kDialogueAss = QStringLiteral(R"([Script Info]
Title: Tập 12 - lời thoại
PlayResX: 1920
PlayResY: 1080

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,64,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,40,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,Sư huynh, đợi đã!
Comment: 0,0:00:15.00,0:00:16.00,Default,,0,0,0,,ghi chú
)");

// Covers the awkward cases of styling: an event names "sign" in lower case while the style is
// "Sign", {\rDefault} resets to a style not defined here, and the second event has no style name.
// The [Fonts] section after the events means that a reader must not treat everything below
// [Events] as event lines.
inline const QString kInformationalAss = QStringLiteral(R"([Script Info]
Title: Tập 12 - biển hiệu
PlayResX: 1920
PlayResY: 1080

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Sign,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,8,20,20,40,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:05.00,0:00:09.00,sign,,0,0,0,,{\rSign\fs40}Thiên Kiếm Tông{\rDefault}
Dialogue: 0,0:00:06.00,0:00:07.00,,,0,0,0,,Chợ phía Đông

[Fonts]
fontname: sign.ttf
M3!?
)");

}  // namespace tavirelo::test
