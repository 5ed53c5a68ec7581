// Audio track rules: the preferred track, keeping the viewer's pick across sources, hiding embedded
// duplicates, menu labels and cycling.

#include "core/player/audio_tracks.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;

namespace {

// Runs the audio track functions on small hand-made lists and checks which track, which ids or
// which label comes back. The track() helper builds one entry from its id, title, language, codec,
// channel count and default flag; an empty optional stands for a field the source left out. Most
// cases are rows of a _data() slot, which Qt Test feeds one at a time to the slot of the same
// name. Results are compared by id, so a case says which entry was chosen rather than repeating
// its fields. The slots share no state and may run in any order.
AudioTrackInfo track(const char* id, std::optional<QString> title, std::optional<QString> language,
                     std::optional<QString> codec, std::optional<int> channels, bool isDefault = false) {
    return AudioTrackInfo{QLatin1String(id), title, language, codec, channels, isDefault};
}

// Keeps list order, so the comparisons below check the order of the kept tracks as well as which
// ones stay.
QStringList ids(const QList<AudioTrackInfo>& tracks) {
    QStringList result;
    for (const AudioTrackInfo& t : tracks)
        result.append(t.id);
    return result;
}

}  // namespace

Q_DECLARE_METATYPE(AudioTrackInfo)

class TestAudioTracks : public QObject {
    Q_OBJECT

private slots:
    void preferredTrack_data() {
        QTest::addColumn<QList<AudioTrackInfo>>("tracks");
        QTest::addColumn<QString>("picked");
        // Being a voice-over outweighs sound quality: the E-AC-3 track with 6 channels loses to
        // plain stereo AAC.
        QTest::newRow("original over voice-over")
            << QList{track("1", {}, "ja", "aac", 2), track("2", "Thuyết minh", "vi", "eac3", 6)} << "1";
        // With language and codec equal, the channel count decides, 6 over 2.
        QTest::newRow("AAC 5.1 over AAC 2.0") << QList{track("1", {}, "ja", "aac", 2), track("2", {}, "ja", "aac", 6)}
                                             << "2";
        // The default flag on track 2 counts here because everything else about the two tracks is
        // equal.
        QTest::newRow("default breaks a tie")
            << QList{track("1", {}, "ja", "aac", 2), track("2", {}, "ja", "aac", 2, true)} << "2";
        QTest::newRow("ties keep the earliest") << QList{track("1", {}, "ja", "aac", 2), track("2", {}, "en", "aac", 2)}
                                                << "1";
        // The codec name is matched without regard to case, hyphens or outer spaces, and codec
        // outranks channels: stereo E-AC-3 beats AC3 with 6.
        QTest::newRow("E-AC-3 over AC3") << QList{track("1", {}, "ja", "ac3", 6), track("2", {}, "ja", " E-AC-3 ", 2)}
                                         << "2";
        // The language alone marks track 1 as a voice-over; its title "Japanese" does not change
        // that.
        QTest::newRow("vie language is a voice-over")
            << QList{track("1", "Japanese", "vie", "eac3", 6), track("2", {}, "ja", "opus", 2)} << "2";
    }
    void preferredTrack() {
        QFETCH(QList<AudioTrackInfo>, tracks);
        // Dereferencing the result is valid because each row holds at least one track; the empty
        // list is checked apart, on the next line.
        QTEST(pickPreferredAudioTrack(tracks)->id, "picked");
        QCOMPARE(pickPreferredAudioTrack({}), std::nullopt);
    }

    void matchKeepsTheKindOfTrack() {
        const QList<AudioTrackInfo> tracks{track("a1", {}, "ja", "aac", 2), track("a2", "Thuyết minh", "vi", "aac", 2),
                                           track("a3", {}, "ja", "eac3", 6)};
        // Same title and language win over a different codec and channel count, so the viewer
        // stays on the voice-over.
        QCOMPARE(matchAudioTrack(tracks, track("old", "Thuyết minh", "vi", "ac3", 6))->id, QStringLiteral("a2"));
        // The id "x" is not in the list, so the fields decide: a1 and a3 are both "ja", and codec
        // and channels point to a1.
        QCOMPARE(matchAudioTrack(tracks, track("x", {}, "ja", "AAC", 2))->id, QStringLiteral("a1"));
        // An equal id is enough, even when language and codec differ.
        QCOMPARE(matchAudioTrack(tracks, track("a1", {}, "zh", "flac", 2))->id, QStringLiteral("a1"));
        // Nothing but the channel count agrees, so the result is the best track that is no
        // voice-over: a3, not the earlier a1.
        QCOMPARE(matchAudioTrack(tracks, track("x", {}, "zh", "flac", 2))->id, QStringLiteral("a3"));
        // A voice-over was wanted and there is none, so the answer is no match rather than the
        // original sound.
        QCOMPARE(matchAudioTrack({track("a1", {}, "ja", "aac", 2)}, track("x", "Thuyết minh", {}, {}, {})), std::nullopt);
    }

    void embeddedDuplicates_data() {
        QTest::addColumn<QList<AudioTrackInfo>>("tracks");
        QTest::addColumn<QStringList>("kept");
        // Track 3 has no title and its "jpn" names the same language as the "ja" of track 1, so it
        // goes.
        QTest::newRow("jpn copy dropped")
            << QList{track("1", "Tiếng Nhật", "ja", "aac", 2), track("2", "Thuyết minh", "vi", "ac3", 6),
                     track("3", {}, "jpn", "aac", 2)}
            << QStringList{"1", "2"};
        // "und" means undetermined, so it cannot be shown to repeat another track.
        QTest::newRow("und kept") << QList{track("1", {}, "ja", "aac", 2), track("2", {}, "und", "aac", 2)}
                                  << QStringList{"1", "2"};
        // Without a two-letter tag in the list, three-letter tags are not taken for copies.
        QTest::newRow("no two-letter tag") << QList{track("1", {}, "jpn", "aac", 2), track("2", {}, "vie", "aac", 2)}
                                           << QStringList{"1", "2"};
        QTest::newRow("titled three-letter kept")
            << QList{track("1", {}, "ja", "aac", 2), track("2", "Commentary", "eng", "aac", 2)} << QStringList{"1", "2"};
    }
    void embeddedDuplicates() {
        QFETCH(QList<AudioTrackInfo>, tracks);
        QTEST(ids(dropEmbeddedDuplicateTracks(tracks)), "kept");
    }

    // An HLS stream lists its sound once per variant: one row a sound, the copy that plays standing for it.
    void oneTrackPerSound_data() {
        QTest::addColumn<QList<AudioTrackInfo>>("tracks");
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QStringList>("kept");
        // The copies differ in nothing but their id.
        const QList variantCopies{track("1", {}, {}, "aac", 2), track("2", {}, {}, "aac", 2), track("3", {}, {}, "aac", 2)};
        QTest::newRow("three variant copies, the last plays") << variantCopies << "3" << QStringList{"3"};
        QTest::newRow("none plays yet") << variantCopies << "" << QStringList{"1"};
        // Tracks 1 and 3 are one sound, 2 and 4 the other. Track 4 plays and takes the place of 2,
        // while the sound that is not playing keeps its first copy.
        QTest::newRow("two sounds, two copies each")
            << QList{track("1", "Lồng tiếng", "vi", "aac", 2), track("2", "Tiếng gốc", "zh", "aac", 2),
                     track("3", "Lồng tiếng", "vi", "aac", 2), track("4", "Tiếng gốc", "zh", "aac", 2)}
            << "4" << QStringList{"1", "4"};
        QTest::newRow("channels tell sounds apart")
            << QList{track("1", {}, "ja", "aac", 2), track("2", {}, "ja", "aac", 6)} << "" << QStringList{"1", "2"};
    }
    void oneTrackPerSound() {
        QFETCH(QList<AudioTrackInfo>, tracks);
        QFETCH(QString, playing);
        // The qualified name is needed: inside the class, the plain name finds this slot instead
        // of the function under test. An empty id in a row becomes nullopt, meaning that nothing
        // plays yet.
        QTEST(ids(tavirelo::player::oneTrackPerSound(tracks, playing.isEmpty() ? std::nullopt : std::optional(playing))), "kept");
    }

    void labels_data() {
        QTest::addColumn<AudioTrackInfo>("track");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("label");
        QTest::newRow("voice-over") << track("1", "Thuyết minh", {}, "eac3", 6) << 1 << "Thuyết minh · DDP 5.1";
        QTest::newRow("english") << track("1", {}, "eng", "aac", 2) << 1 << "Tiếng Anh · AAC 2.0";
        // The title only repeats codec and channels, so it is not used as a name and the label
        // falls back to the number n.
        QTest::newRow("codec-only title") << track("2", "AC3 5.1", {}, "ac3", 6) << 2 << "Luồng 2 · AC3 5.1";
        // 10 channels have no dotted form and are written out as a count; "Atmos" is picked up
        // from the title, as the codec does not tell it.
        QTest::newRow("own title with Atmos")
            << track("1", "Dolby Atmos Mix", {}, "flac", 10) << 1 << "Dolby Atmos Mix · FLAC 10 kênh Atmos";
        QTest::newRow("title names the language") << track("1", "Japanese", {}, "opus", 2) << 1 << "Tiếng Nhật · Opus 2.0";
        QTest::newRow("nothing known") << track("3", {}, {}, {}, {}) << 3 << "Luồng 3";
        // A codec without a display name of its own is shown in capitals, and 3 channels read as
        // 2.1.
        QTest::newRow("unknown codec") << track("1", {}, "ko", "vorbis", 3) << 1 << "Tiếng Hàn · VORBIS 2.1";
        QTest::newRow("TrueHD 7.1") << track("1", {}, "zho", "truehd", 8) << 1 << "Tiếng Trung · TrueHD 7.1";
    }
    void labels() {
        QFETCH(AudioTrackInfo, track);
        QFETCH(int, n);
        QTEST(audioTrackLabel(track, n), "label");
    }

    void nextTrackWraps() {
        const QList<AudioTrackInfo> tracks{track("1", {}, "ja", "aac", 2), track("2", {}, "vi", "aac", 2),
                                           track("3", {}, "en", "aac", 2)};
        QCOMPARE(nextAudioTrack(tracks, QStringLiteral("1"))->id, QStringLiteral("2"));
        QCOMPARE(nextAudioTrack(tracks, QStringLiteral("3"))->id, QStringLiteral("1"));
        // An id that is not in the list starts the cycle at the first track.
        QCOMPARE(nextAudioTrack(tracks, QStringLiteral("9"))->id, QStringLiteral("1"));
        QCOMPARE(nextAudioTrack({}, QStringLiteral("1")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestAudioTracks)
#include "tst_audio_tracks.moc"
