/*
 * Ranks, matches, filters and labels audio tracks through functions that work only on their
 * arguments. Text fields are trimmed and lower-cased before they are compared, while ids are
 * compared exactly as given. The split into voice-over and other tracks underlies both the scores
 * and the matching of an earlier choice, and that matching falls back to the same ranking as a
 * fresh pick. Labels are put together from a name and a format part, where an empty string means
 * that a rule had nothing to offer and the next one gets its turn.
 */
#include "core/player/audio_tracks.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tavirelo::player {

namespace {

QString normalised(const std::optional<QString>& text) {
    return text.value_or(QString()).trimmed().toLower();
}

bool isEac3(const QString& codec) {
    return codec == u"eac3" || codec == u"e-ac-3";
}

// False when both tracks are equal on all three criteria, which is what lets the earliest track
// win a tie. An unknown channel count ranks as 0: of two E-AC-3 tracks (500 each), one with 6
// channels beats one with none reported, whatever the default flags say.
bool isBetter(const AudioTrackInfo& a, const AudioTrackInfo& b) {
    const int scoreA = audioTrackScore(a);
    const int scoreB = audioTrackScore(b);
    if (scoreA != scoreB)
        return scoreA > scoreB;
    const int channelsA = a.channels.value_or(0);
    const int channelsB = b.channels.value_or(0);
    if (channelsA != channelsB)
        return channelsA > channelsB;
    return a.isDefault && !b.isDefault;
}

// "und" has three letters too, but it is the ISO 639-2 code for an undetermined language, so it
// does not count as a language the stream really declares.
bool isEmbeddedLooking(const AudioTrackInfo& track) {
    const QString language = normalised(track.language);
    return normalised(track.title).isEmpty() && language.size() == 3 && language != u"und";
}

// Expects a code that is already lower-case and trimmed; an empty result sends audioTrackLabel on
// to the title.
QString languageName(const QString& language) {
    if (language == u"zh" || language == u"chi" || language == u"zho")
        return QStringLiteral("Tiếng Trung");
    if (language == u"ja" || language == u"jpn")
        return QStringLiteral("Tiếng Nhật");
    if (language == u"en" || language == u"eng")
        return QStringLiteral("Tiếng Anh");
    if (language == u"ko" || language == u"kor")
        return QStringLiteral("Tiếng Hàn");
    if (language == u"vi" || language == u"vie")
        return QStringLiteral("Tiếng Việt");
    return {};
}

QString titleLanguageName(const QString& title) {
    if (title == u"china" || title == u"chinese")
        return QStringLiteral("Tiếng Trung");
    if (title == u"japan" || title == u"japanese")
        return QStringLiteral("Tiếng Nhật");
    if (title == u"english")
        return QStringLiteral("Tiếng Anh");
    if (title == u"korean")
        return QStringLiteral("Tiếng Hàn");
    return {};
}

// The whole title must consist of format words, digits, dots and blanks: "DDP 5.1" matches, "AAC
// Commentary" does not. The pattern ignores case because the caller passes the title in its
// original spelling.
bool isCodecOnlyTitle(const QString& title) {
    static const QRegularExpression codecOnly(
        QStringLiteral("^(ddp|dd\\+?|e-?ac-?3|ac-?3|aac|flac|opus|dts|truehd|atmos|stereo|mono|[0-9.\\s]|kênh|ch)+$"),
        QRegularExpression::CaseInsensitiveOption);
    return codecOnly.match(title).hasMatch();
}

QString codecLabel(const QString& codec) {
    if (isEac3(codec))
        return QStringLiteral("DDP");
    if (codec == u"opus")
        return QStringLiteral("Opus");
    if (codec == u"truehd")
        return QStringLiteral("TrueHD");
    return codec.toUpper();  // AC3, AAC, FLAC, DTS, MP3 and any other codec
}

// Only counts with a usual speaker layout get the dotted form, so 6 gives "5.1" but 4 gives "4
// kênh". A missing count gives an empty string, which audioFormatLabel removes.
QString channelsLabel(const std::optional<int>& channels) {
    if (!channels)
        return {};
    switch (*channels) {
    case 1: return QStringLiteral("1.0");
    case 2: return QStringLiteral("2.0");
    case 3: return QStringLiteral("2.1");
    case 6: return QStringLiteral("5.1");
    case 7: return QStringLiteral("6.1");
    case 8: return QStringLiteral("7.1");
    default: return QString::number(*channels) + QStringLiteral(" kênh");
    }
}

}  // namespace

QString AudioTrackInfo::toString() const {
    const auto shown = [](const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); };
    return QStringLiteral("AudioTrackInfo(%1, %2, %3, %4, %5)")
        .arg(id, shown(title), shown(language), shown(codec),
             channels ? QString::number(*channels) : QStringLiteral("null"));
}

bool isVoiceOverTrack(const AudioTrackInfo& track) {
    const QString title = normalised(track.title);
    const QString language = normalised(track.language);
    return title.contains(u"thuyết minh") || title.contains(u"thuyet minh") || title == u"vietnamese" ||
           title == u"vietnam" || title == u"tiếng việt" || title == u"tieng viet" || language == u"vi" ||
           language == u"vie";
}

int audioTrackScore(const AudioTrackInfo& track) {
    // Tested before the codec, so even an E-AC-3 voice-over scores 0 and loses to an original
    // track of unknown format, which has 100.
    if (isVoiceOverTrack(track))
        return 0;
    const QString codec = normalised(track.codec);
    if (isEac3(codec))
        return 500;
    if (codec == u"ac3")
        return 400;
    // An AAC track without a channel count is taken as stereo and scores 200.
    if (codec == u"aac")
        return track.channels.value_or(2) >= 6 ? 300 : 200;
    return 100;
}

// Voice-overs are ranked last but not excluded: a list that holds nothing else still yields one.
// Only an empty list gives no track.
std::optional<AudioTrackInfo> pickPreferredAudioTrack(const QList<AudioTrackInfo>& tracks) {
    std::optional<AudioTrackInfo> best;
    for (const AudioTrackInfo& track : tracks)
        if (!best || isBetter(track, *best))
            best = track;
    return best;
}

bool isSameAudio(const AudioTrackInfo& a, const AudioTrackInfo& b) {
    return normalised(a.codec) == normalised(b.codec) && a.channels == b.channels &&
           normalised(a.language) == normalised(b.language) && normalised(a.title) == normalised(b.title);
}

std::optional<AudioTrackInfo> matchAudioTrack(const QList<AudioTrackInfo>& tracks, const AudioTrackInfo& wanted) {
    for (const AudioTrackInfo& track : tracks)
        if (isSameAudio(track, wanted))
            return track;
    // The kind is fixed before ids are compared, because another source may use the same id for a
    // different sound. If the viewer had an original track with id "2" and "2" is now a
    // voice-over, the id must not switch them to it.
    const bool voiceOver = isVoiceOverTrack(wanted);
    QList<AudioTrackInfo> sameKind;
    std::copy_if(tracks.cbegin(), tracks.cend(), std::back_inserter(sameKind),
                 [&](const AudioTrackInfo& track) { return isVoiceOverTrack(track) == voiceOver; });
    for (const AudioTrackInfo& track : sameKind)
        if (track.id == wanted.id)
            return track;
    // Empty when no track of the wanted kind exists, even if tracks of the other kind do; the
    // caller has to handle that.
    return pickPreferredAudioTrack(sameKind);
}

QList<AudioTrackInfo> oneTrackPerSound(const QList<AudioTrackInfo>& tracks, const std::optional<QString>& playingId) {
    QList<AudioTrackInfo> kept;
    for (const AudioTrackInfo& track : tracks) {
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&](const AudioTrackInfo& other) { return isSameAudio(other, track); });
        // The playing copy overwrites the kept one in place, so the order of the sounds stays the
        // same. With ids 1, 2, 3, where 1 and 3 are the same sound and 3 is playing, the result is
        // 3, 2. Without a playing id the first copies stay.
        if (same == kept.end())
            kept.append(track);
        else if (track.id == playingId)
            *same = track;
    }
    return kept;
}

// The result is never empty for a non-empty input: tracks are removed only if one has a two-letter
// language, and that track cannot look embedded, since this takes three letters.
QList<AudioTrackInfo> dropEmbeddedDuplicateTracks(const QList<AudioTrackInfo>& tracks) {
    const bool declared = std::any_of(tracks.cbegin(), tracks.cend(), [](const AudioTrackInfo& track) {
        return normalised(track.language).size() == 2;
    });
    if (!declared || std::none_of(tracks.cbegin(), tracks.cend(), isEmbeddedLooking))
        return tracks;
    QList<AudioTrackInfo> kept;
    std::remove_copy_if(tracks.cbegin(), tracks.cend(), std::back_inserter(kept), isEmbeddedLooking);
    return kept;
}

// The first source that gives a name wins: voice-over, language code, known title, free title,
// then the position. The order matters, since a voice-over tagged "vi" would otherwise be labelled
// by its language.
QString audioTrackLabel(const AudioTrackInfo& track, int n) {
    QString name;
    if (isVoiceOverTrack(track))
        name = QStringLiteral("Thuyết minh");
    if (name.isEmpty())
        name = languageName(normalised(track.language));
    if (name.isEmpty())
        name = titleLanguageName(normalised(track.title));
    const QString title = track.title.value_or(QString()).trimmed();
    // A title that only repeats the format is skipped, because the format is appended below; "DDP
    // 5.1" as a name would show it twice.
    if (name.isEmpty() && !title.isEmpty() && !isCodecOnlyTitle(title))
        name = title;
    if (name.isEmpty())
        name = QStringLiteral("Luồng ") + QString::number(n);
    const QString format = audioFormatLabel(track);
    return format.isEmpty() ? name : name + QStringLiteral(" · ") + format;
}

QString audioFormatLabel(const AudioTrackInfo& track) {
    QStringList parts{codecLabel(normalised(track.codec)), channelsLabel(track.channels)};
    if (normalised(track.title).contains(u"atmos"))
        parts.append(QStringLiteral("Atmos"));
    // Unknown parts are removed before joining, so no stray blanks appear and a track without any
    // format data gives an empty string.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

std::optional<AudioTrackInfo> nextAudioTrack(const QList<AudioTrackInfo>& tracks, const QString& currentId) {
    if (tracks.isEmpty())
        return std::nullopt;
    const auto current = std::find_if(tracks.cbegin(), tracks.cend(),
                                      [&](const AudioTrackInfo& track) { return track.id == currentId; });
    // The end is tested first, since current + 1 is valid only for a found track. With a single
    // track the result is that same track.
    if (current == tracks.cend() || current + 1 == tracks.cend())
        return tracks.first();
    return *(current + 1);
}

}  // namespace tavirelo::player
