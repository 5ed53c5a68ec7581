#pragma once

// Rules about audio tracks: which one to pick, how to keep the viewer's choice across sources, which
// embedded duplicates to hide, and how to label them in the menu.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

enum class AudioPreference { original, dub };

// One audio track as an engine reports it.
struct AudioTrackInfo {
    QString id;  // the engine's track id
    std::optional<QString> title;
    std::optional<QString> language;  // two- or three-letter code as the stream declares it
    std::optional<QString> codec;
    std::optional<int> channels;
    bool isDefault = false;

    // "AudioTrackInfo(id, title, language, codec, channels)".
    QString toString() const;
    bool operator==(const AudioTrackInfo&) const = default;
};

// The Vietnamese voice-over ("thuyết minh"), by its title or its language.
bool isVoiceOverTrack(const AudioTrackInfo& track);
// 0 for a voice-over, then by format: E-AC-3 500, AC3 400, AAC with 6 or more channels 300, AAC 200, other 100.
int audioTrackScore(const AudioTrackInfo& track);
// The best track (score, then channels, then the default flag); ties keep the earliest.
std::optional<AudioTrackInfo> pickPreferredAudioTrack(const QList<AudioTrackInfo>& tracks);
// The same sound under another id: format, channels, language and title agree (as the audio copies of an HLS
// stream's variants do).
bool isSameAudio(const AudioTrackInfo& a, const AudioTrackInfo& b);
// The track that stands for `wanted` among `tracks`: the same format and language, else one of the same kind
// (voice-over or original) by id or by preference.
std::optional<AudioTrackInfo> matchAudioTrack(const QList<AudioTrackInfo>& tracks, const AudioTrackInfo& wanted);
// One track a sound: the copies of one sound (an HLS stream carries one in each variant) become the one that
// plays, else the first, in the place of the first.
QList<AudioTrackInfo> oneTrackPerSound(const QList<AudioTrackInfo>& tracks, const std::optional<QString>& playingId);
// Hides the untitled three-letter streams of an MKV when the service declared its tracks with two-letter tags.
QList<AudioTrackInfo> dropEmbeddedDuplicateTracks(const QList<AudioTrackInfo>& tracks);
// "Thuyết minh · DDP 5.1", "Tiếng Anh · AAC 2.0", "Luồng 2 · AC3 5.1"; n is the 1-based position.
QString audioTrackLabel(const AudioTrackInfo& track, int n);
// "DDP 5.1", "FLAC 10 kênh Atmos"; empty when nothing is known.
QString audioFormatLabel(const AudioTrackInfo& track);
// The track after the current one, wrapping; the first when no id matches; nothing for no tracks.
std::optional<AudioTrackInfo> nextAudioTrack(const QList<AudioTrackInfo>& tracks, const QString& currentId);

}  // namespace tavirelo::player
