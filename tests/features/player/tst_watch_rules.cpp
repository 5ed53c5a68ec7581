// The watch screen's rules: play sources, decode difficulty and fallbacks, the quality menu, the remembered
// choice, the next episode, the preferred audio track, the failure titles and the VIP refusal's detail.

#include "features/player/watch_rules.h"

#include <QtTest/QtTest>

#include <ctime>

// Calls the rule functions on small hand-built values and compares what comes back, with no
// engine, service or window involved. The helpers in the unnamed namespace build sources, options
// and tracks; a slot whose name ends in _data fills a table from them, and Qt Test then runs the
// slot of the same name once per row. Optional results are mostly turned into text, with "-" for
// no result, so that a plain string column can hold the expected outcome. The metatype
// declarations register the types that the tables carry as columns, alone or inside a QList. The
// tests share no state apart from the process's TZ variable, which one of them changes and puts
// back.
Q_DECLARE_METATYPE(tavirelo::player::PlaySource)
Q_DECLARE_METATYPE(tavirelo::player::VariantOption)
Q_DECLARE_METATYPE(tavirelo::player::VariantSelection)
Q_DECLARE_METATYPE(tavirelo::player::AudioTrackInfo)

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

// The defaults describe a plain H.264 SDR picture, which gets no codec or range surcharge in the
// difficulty rows. An fps of 0 means the video states no frame rate, so the rule has to look
// elsewhere for one.
SourceVideo video(int width, int height, const QString& codec = u"h264"_s, const QString& range = u"sdr"_s, double fps = 0) {
    SourceVideo made;
    made.codec = codec;
    made.width = width;
    made.height = height;
    made.range = range;
    made.fps = fps;
    return made;
}

// A source without dimensions, whose difficulty is its bit rate × 100.
PlaySource rated(const QString& id, double kbps, qint64 sizeBytes = 0) {
    PlaySource source;
    source.id = id;
    source.kind = SourceKind::mkv;
    source.bitrateAvgKbps = kbps;
    // A size of 0 stands for "unknown", not for an empty file; the "lighter" rows depend on that
    // difference.
    source.sizeBytes = sizeBytes;
    return source;
}

// The label is computed by the real variantLabel, so expected menu texts follow that function
// rather than a text typed in here. A refreshHz of 0 adds no display note to the option's label.
VariantOption optionOf(const PlaySource& source, SourceFit fit = SourceFit::good, bool recommended = false,
                       int refreshHz = 0) {
    return VariantOption{source, refreshHz, variantLabel(source), fit, recommended};
}

// "a:10,b:6:500,c:6!" → options a, b, c with those difficulties (bit rates of 1000 kbps per unit) and sizes
// (none when left out); "!" marks an unsupported option.
VariantSelection optionsOf(const QString& entries) {
    VariantSelection selection;
    for (const QString& entry : entries.split(u',', Qt::SkipEmptyParts)) {
        const bool unsupported = entry.endsWith(u'!');
        // The "!" is removed before splitting, so it may follow either the difficulty or the size:
        // "a:1:100!" gives the parts a, 1 and 100.
        const QStringList parts = QString(entry).remove(u'!').split(u':');
        // Each entry needs at least an id and a difficulty, because at(1) must exist. The size is
        // optional: value(2) gives an empty string when it is left out, which converts to 0.
        // "b:6:500" becomes 6000 kbps, so a difficulty of 600000, and 500 bytes.
        const PlaySource source = rated(parts.at(0), parts.at(1).toDouble() * 1000, parts.value(2).toLongLong());
        selection.options.append(optionOf(source, unsupported ? SourceFit::unsupported : SourceFit::good));
    }
    return selection;
}

// Kind and variant stay raw strings here, as an Episode holds them; turning them into enum values
// is the work of playSourcesOf, which the tests check.
EpisodeSource episodeSource(const QString& id, const QString& kind, const QString& variant = u"sdr"_s) {
    EpisodeSource source;
    source.id = id;
    source.kind = kind;
    source.variant = variant;
    return source;
}

AudioTrackInfo track(const QString& id, const QString& title, const QString& codec) {
    AudioTrackInfo made;
    made.id = id;
    made.title = title;
    made.codec = codec;
    return made;
}

// Lets a missing source be compared as text, so a failed row prints the id it got or "-".
QString idOf(const std::optional<PlaySource>& source) { return source ? source->id : u"-"_s; }

}  // namespace

class TestWatchRules : public QObject {
    Q_OBJECT

private slots:
    void playSourcesKeepExactKindsAndKnownIds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("expected");  // "kind variant", or "-" for no play source
        QTest::newRow("hls") << u"s1"_s << u"hls"_s << u"hq"_s << u"hls hq"_s;
        QTest::newRow("mkv dv") << u"s1"_s << u"mkv"_s << u"dv"_s << u"mkv dv"_s;
        // The two fields are treated differently: an unknown variant falls back to "standard" and
        // the source is kept, while an unknown kind, as in the rows below, drops the source.
        QTest::newRow("unknown variant is standard") << u"s1"_s << u"mkv"_s << u"remux"_s << u"mkv standard"_s;
        // Kinds are matched exactly, including case, so "HLS" is not taken for "hls".
        QTest::newRow("upper-case HLS") << u"s1"_s << u"HLS"_s << u"sdr"_s << u"-"_s;
        QTest::newRow("m3u8") << u"s1"_s << u"m3u8"_s << u"sdr"_s << u"-"_s;
        QTest::newRow("embed") << u"s1"_s << u"embed"_s << u"sdr"_s << u"-"_s;
        QTest::newRow("empty id") << QString() << u"hls"_s << u"sdr"_s << u"-"_s;
    }
    void playSourcesKeepExactKindsAndKnownIds() {
        QFETCH(QString, id);
        QFETCH(QString, kind);
        QFETCH(QString, variant);
        QFETCH(QString, expected);
        Episode episode;
        episode.sources = {episodeSource(id, kind, variant)};
        const QList<PlaySource> sources = playSourcesOf(episode);
        // The first element is read only when the list is not empty, since the conditional
        // evaluates just one branch. The rows that expect "-" rely on this.
        QCOMPARE(sources.isEmpty() ? u"-"_s : sourceKindName(sources[0].kind) + u' ' + sourceVariantApiName(sources[0].variant),
                 expected);
    }

    void playSourceCarriesTheFactsOfTheVideo() {
        Episode episode;
        EpisodeSource given = episodeSource(u"4k"_s, u"mkv"_s, u"hdr"_s);
        given.fps = 24;
        given.sizeBytes = 7'000'000'000;
        given.durationSec = 1440.5;
        given.bitrateAvgKbps = 38000;
        // The upper-case codec and the empty range are deliberate inputs: the checks below expect
        // them to come out as "hevc" and "sdr". The remaining values differ from their defaults,
        // so a fact that was not copied would show.
        given.video = VideoInfo{u"HEVC"_s, 3840, 2160, 23.976, QString(), u"8.1"_s};
        // The dropped source stands first, so the checks at index 0 and 1 show that the survivors
        // close up and keep their order.
        episode.sources = {episodeSource(u"dropped"_s, u"embed"_s), given, episodeSource(u"hls"_s, u"hls"_s)};

        const QList<PlaySource> sources = playSourcesOf(episode);
        QCOMPARE(sources.size(), 2);
        const PlaySource& source = sources[0];
        QCOMPARE(source.id, u"4k"_s);
        QCOMPARE(source.fps, 24);
        QCOMPARE(source.sizeBytes, 7'000'000'000);
        QCOMPARE(source.durationSec, 1440.5);
        QCOMPARE(source.bitrateAvgKbps, 38000.0);
        QVERIFY(source.video);
        QCOMPARE(source.video->codec, u"hevc"_s);
        QCOMPARE(source.video->range, u"sdr"_s);  // an empty range
        QCOMPARE(source.video->dvProfile, u"8.1"_s);
        QCOMPARE(sources[1].video, std::nullopt);
        // Of the two sources that remain, the mkv file is filtered out and only the HLS stream is
        // left for a viewer without VIP.
        QCOMPARE(freeWatchSources(sources).size(), 1);
        QCOMPARE(freeWatchSources(sources)[0].id, u"hls"_s);
    }

    void decodeDifficulty_data() {
        QTest::addColumn<PlaySource>("source");
        QTest::addColumn<double>("expected");
        // Neither the source nor its video has a frame rate, so 24 is assumed: 3840 × 2160 × 24 is
        // 199065600, and the two factors for codec and range raise it to 297603072. The bit rate
        // of 38000 plays no part once the dimensions are known.
        PlaySource uhd = rated(u"a"_s, 38000);
        uhd.video = video(3840, 2160, u"hevc"_s, u"hdr10"_s);
        QTest::newRow("4K HEVC hdr10 without frame rates") << uhd << 3840.0 * 2160 * 24 * 1.15 * 1.3;
        // The frame rate is held within 12 to 240. Here 300 counts as 240, giving 497664000; in
        // the next row 5 counts as 12, giving 11059200.
        PlaySource fast = rated(u"a"_s, 0);
        fast.video = video(1920, 1080, u"h264"_s, u"sdr"_s, 300);
        QTest::newRow("300 fps rated at 240") << fast << 1920.0 * 1080 * 240;
        PlaySource slow = rated(u"a"_s, 0);
        slow.video = video(1280, 720, u"h264"_s, u"sdr"_s, 5);
        QTest::newRow("5 fps rated at 12") << slow << 1280.0 * 720 * 12;
        PlaySource sourceFps = rated(u"a"_s, 0);
        sourceFps.fps = 60;
        sourceFps.video = video(1920, 1080);
        QTest::newRow("the source's frame rate when the video has none") << sourceFps << 1920.0 * 1080 * 60;
        // One missing dimension is enough to leave the pixel formula: with width 0 the height of
        // 1080 is ignored and 8000 kbps gives 800000.
        PlaySource flat = rated(u"a"_s, 8000);
        flat.video = video(0, 1080);
        QTest::newRow("no dimensions: bit rate × 100") << flat << 800000.0;
        // With nothing to judge by, the difficulty is 0. QCOMPARE's tolerance for doubles is
        // relative, so against 0.0 only an exact zero passes.
        QTest::newRow("no dimensions, no bit rate") << rated(u"a"_s, 0) << 0.0;
    }
    void decodeDifficulty() {
        QFETCH(PlaySource, source);
        QFETCH(double, expected);
        // The qualifier is required: inside the class the bare name finds this slot, which takes
        // no arguments, and hides the function under test. The other slots named after their
        // function do the same.
        QCOMPARE(player::decodeDifficulty(source), expected);
    }

    void fallbacks_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("options");  // id:difficulty[:size], "!" unsupported
        QTest::addColumn<QString>("failing");  // difficulty[:size]
        QTest::addColumn<QString>("expected");
        // The failing source has 8, so a at 10 is out. Both b and c are easier at 6, and the
        // earlier one wins the tie.
        QTest::newRow("decode: the first of the hardest easier") << u"decode"_s << u"a:10,b:6,c:6"_s << u"8"_s << u"b"_s;
        QTest::newRow("decode: already the easiest") << u"decode"_s << u"a:10,b:6"_s << u"5"_s << u"-"_s;
        QTest::newRow("decode: equal is not easier") << u"decode"_s << u"a:8"_s << u"8"_s << u"-"_s;
        // At 7, a would be the hardest option still below 8, and it loses only because it is
        // unsupported.
        QTest::newRow("decode: unsupported skipped") << u"decode"_s << u"a:7!,b:3"_s << u"8"_s << u"b"_s;
        QTest::newRow("decode: the failing source itself skipped") << u"decode"_s << u"f:1,b:3"_s << u"8"_s << u"b"_s;
        QTest::newRow("lighter: the smallest, earlier on a tie")
            << u"lighter"_s << u"a:1:500,b:1:200,c:1:200,d:1:900"_s << u"1:800"_s << u"b"_s;
        // An unknown size is stored as 0, which would beat 800 in a plain comparison, so this row
        // pins down that sizes of 0 are left out. The next row covers the same rule for the
        // failing source.
        QTest::newRow("lighter: no size is never lighter") << u"lighter"_s << u"a:1,b:1:900"_s << u"1:800"_s << u"-"_s;
        QTest::newRow("lighter: failing without size") << u"lighter"_s << u"a:1:100"_s << u"1"_s << u"-"_s;
        QTest::newRow("lighter: unsupported skipped") << u"lighter"_s << u"a:1:100!,b:1:300"_s << u"1:800"_s << u"b"_s;
        // The order of the rules shows here: b has the smaller size and is taken although it is
        // harder to decode (9 against 8), while the decode rule alone would have picked a at 7.
        QTest::newRow("error: lighter first") << u"error"_s << u"a:7:700,b:9:500"_s << u"8:800"_s << u"b"_s;
        // 900 is not below 800 and b has no size, so no option is lighter; the decode rule then
        // finds b at 7.
        QTest::newRow("error: easier when none is lighter") << u"error"_s << u"a:9:900,b:7"_s << u"8:800"_s << u"b"_s;
        // No option is lighter or easier, so the menu order decides among the supported ones: b at
        // 12 is taken before c, even though c at 10 is less demanding.
        QTest::newRow("error: else the first other supported") << u"error"_s << u"a:9!,b:12,c:10"_s << u"8:800"_s << u"b"_s;
        // The option f has the failing source's id. It is supported and easier at 1, so only the
        // comparison of ids keeps the rule from returning the source that has just failed.
        QTest::newRow("error: nothing else") << u"error"_s << u"f:1,a:3!"_s << u"8:800"_s << u"-"_s;
    }
    void fallbacks() {
        QFETCH(QString, rule);
        QFETCH(QString, options);
        QFETCH(QString, failing);
        QFETCH(QString, expected);
        const VariantSelection selection = optionsOf(options);
        const QStringList parts = failing.split(u':');
        // The id "f" is reserved for the failing source: an option written as "f:…" in a row
        // stands for that same source in the menu.
        const PlaySource source = rated(u"f"_s, parts.at(0).toDouble() * 1000, parts.value(1).toLongLong());
        // A rule name other than "decode" or "lighter" runs the error rule, so a misspelt name in
        // a new row would quietly test the wrong function.
        const std::optional<PlaySource> fallback = rule == u"decode"    ? decodeFallbackSource(source, selection)
                                                   : rule == u"lighter" ? lighterSourceThan(source, selection)
                                                                        : errorFallbackSource(source, selection);
        QCOMPARE(idOf(fallback), expected);
    }

    void variantOptionLabel_data() {
        QTest::addColumn<VariantOption>("option");
        QTest::addColumn<QString>("expected");
        // The size is set on purpose: the expected HLS label leaves it out, whereas a file's label
        // shows it.
        PlaySource hls = rated(u"h"_s, 5000, 900'000'000);
        hls.kind = SourceKind::hls;
        hls.video = video(1920, 1080);
        QTest::newRow("hls") << optionOf(hls) << u"HLS · 1080p · phụ đề chỉnh được"_s;
        // Sizes are shown in units of 1024³ bytes with a decimal comma: 2684354560 bytes reads
        // "2,5 GB".
        PlaySource uhd = rated(u"u"_s, 38000, qint64(2.5 * 1024 * 1024 * 1024));
        uhd.variant = SourceVariant::hdr;
        uhd.fps = 60;
        uhd.video = video(3840, 2160, u"hevc"_s, u"hdr10"_s, 60);
        // The 50 is the option's refreshHz. It is lower than the video's 60 frames per second, and
        // a non-zero value adds the closing note about the display.
        QTest::newRow("file with everything") << optionOf(uhd, SourceFit::good, false, 50)
                                              << u"HDR · 4K · 60 FPS · 2,5 GB · Màn hình chỉ hỗ trợ 50 Hz"_s;
        QTest::newRow("file without video or size") << optionOf(rated(u"x"_s, 0)) << u"Bản gốc"_s;
    }
    void variantOptionLabel() {
        QFETCH(VariantOption, option);
        QFETCH(QString, expected);
        QCOMPARE(player::variantOptionLabel(option), expected);
    }

    void playerVariantOptions_data() {
        QTest::addColumn<VariantSelection>("selection");
        QTest::addColumn<QStringList>("expected");  // "id label"
        VariantSelection none;
        none.options = {optionOf(rated(u"a"_s, 1), SourceFit::unsupported), optionOf(rated(u"b"_s, 1), SourceFit::unsupported)};
        QTest::newRow("all unsupported") << none << QStringList{u"auto Tự động"_s};
        // Starts as a copy of the selection above and marks b as recommended. The entry for "auto"
        // then names b's label, although b itself is still not listed because it is unsupported.
        VariantSelection recommendedUnsupported = none;
        recommendedUnsupported.options[1].recommended = true;
        QTest::newRow("the recommended one unsupported")
            << recommendedUnsupported << QStringList{u"auto Tự động · Bản gốc"_s};
        PlaySource hls = rated(u"h"_s, 1);
        hls.kind = SourceKind::hls;
        VariantSelection mixed;
        // Covers each fit used here at once: the unsupported a is left out, the recommended HLS
        // source is both named by "auto" and listed, and the heavy b stays selectable.
        mixed.options = {optionOf(rated(u"a"_s, 1), SourceFit::unsupported), optionOf(hls, SourceFit::good, true),
                         optionOf(rated(u"b"_s, 1), SourceFit::heavy)};
        QTest::newRow("supported in menu order")
            << mixed << QStringList{u"auto Tự động · HLS · phụ đề chỉnh được"_s, u"h HLS · phụ đề chỉnh được"_s, u"b Bản gốc"_s};
        QTest::newRow("empty") << VariantSelection() << QStringList{u"auto Tự động"_s};
    }
    void playerVariantOptions() {
        QFETCH(VariantSelection, selection);
        QFETCH(QStringList, expected);
        QStringList entries;
        for (const PlayerVariantOption& entry : player::playerVariantOptions(selection)) {
            entries.append(entry.id + u' ' + entry.label);
            // An entry without a kind is how "auto" differs from a real source, so the two
            // conditions must agree for each entry.
            QCOMPARE(entry.kind.has_value(), entry.id != u"auto");
        }
        QCOMPARE(entries, expected);
    }

    void remembersTheChoiceOfAnEntry_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("highRateOffered");
        QTest::addColumn<QString>("choice");      // "variant kind fps", "-" for the empty choice
        QTest::addColumn<QString>("preference");  // "true", "false" or "-"
        QTest::newRow("auto") << u"auto"_s << true << u"-"_s << u"-"_s;
        QTest::newRow("unknown id") << u"zz"_s << true << u"-"_s << u"-"_s;
        QTest::newRow("60 fps offered, picked") << u"fast"_s << true << u"hq hls 60"_s << u"true"_s;
        QTest::newRow("60 fps offered, 24 picked") << u"slow"_s << true << u"sdr mkv 24"_s << u"false"_s;
        QTest::newRow("no high rate offered") << u"slow"_s << false << u"sdr mkv none"_s << u"-"_s;
    }
    void remembersTheChoiceOfAnEntry() {
        QFETCH(QString, id);
        QFETCH(bool, highRateOffered);
        QFETCH(QString, choice);
        QFETCH(QString, preference);
        PlaySource fast = rated(u"fast"_s, 1);
        fast.kind = SourceKind::hls;
        fast.variant = SourceVariant::hq;
        // This switch decides whether a high frame rate is on offer at all. At 60 beside 24 the
        // pick says something about the viewer's preference; at 30 beside 24 it does not, so
        // neither a frame rate nor a preference is recorded.
        fast.fps = highRateOffered ? 60 : 30;
        PlaySource slow = rated(u"slow"_s, 1);
        slow.variant = SourceVariant::sdr;
        slow.fps = 24;
        const QList<PlaySource> sources{fast, slow};

        const VariantChoice made = choiceForOption(id, sources);
        // The empty choice is tested first because its variant and kind may hold no value; the
        // other branch dereferences both. The frame rate can be missing even in a real choice and
        // is written as "none".
        const QString text = made == VariantChoice()
                                 ? u"-"_s
                                 : sourceVariantApiName(*made.variant) + u' ' + sourceKindName(*made.kind) + u' ' +
                                       (made.fps ? QString::number(*made.fps) : u"none"_s);
        QCOMPARE(text, choice);
        const std::optional<bool> preferred = highFrameRatePreferenceAfter(id, sources);
        // Three outcomes are kept apart: true and false replace the stored preference with the
        // viewer's pick, while no value means that this pick says nothing about it.
        QCOMPARE(preferred ? (*preferred ? u"true"_s : u"false"_s) : u"-"_s, preference);
    }

    void needsServerPick_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("dvProfile");
        QTest::addColumn<bool>("fromChoice");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nothing selected") << false << QString() << false << false << true;
        QTest::newRow("sdr") << true << u"sdr"_s << false << false << false;
        QTest::newRow("dv without profile") << true << u"dv"_s << false << false << true;
        QTest::newRow("dv with profile") << true << u"dv"_s << true << false << false;
        // Same source as two rows above, but taken from the remembered choice: the viewer's
        // earlier pick stands and the service is not asked.
        QTest::newRow("dv without profile, remembered") << true << u"dv"_s << false << true << false;
    }
    void needsServerPick() {
        QFETCH(bool, selected);
        QFETCH(QString, range);
        QFETCH(bool, dvProfile);
        QFETCH(bool, fromChoice);
        QFETCH(bool, expected);
        VariantSelection selection;
        selection.fromChoice = fromChoice;
        // Without this block the selection holds no source, which is the "nothing selected" case;
        // range and dvProfile are then ignored.
        if (selected) {
            PlaySource source = rated(u"a"_s, 1);
            source.video = video(3840, 2160, u"hevc"_s, range);
            if (dvProfile) source.video->dvProfile = u"8.1"_s;
            selection.selected = source;
        }
        QCOMPARE(player::needsServerPick(selection), expected);
    }

    void nextEpisodeOf_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << u"e1"_s << u"e2"_s;
        QTest::newRow("middle") << u"e2"_s << u"e3"_s;
        QTest::newRow("last") << u"e3"_s << u"-"_s;
        // An unknown id gives no episode; it must not be mistaken for a position before the first
        // one, which would yield e1.
        QTest::newRow("not in the list") << u"e9"_s << u"-"_s;
    }
    void nextEpisodeOf() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        MovieDetail detail;
        // The order of appending is what "next" means here, since the episodes carry nothing but
        // their ids.
        for (const QString& episodeId : {u"e1"_s, u"e2"_s, u"e3"_s}) {
            Episode episode;
            episode.id = episodeId;
            detail.episodes.append(episode);
        }
        const std::optional<Episode> next = player::nextEpisodeOf(detail, id);
        QCOMPARE(next ? next->id : u"-"_s, expected);
    }

    void preferredAudioTrackFor_data() {
        QTest::addColumn<QList<AudioTrackInfo>>("tracks");
        QTest::addColumn<bool>("dub");
        QTest::addColumn<QString>("expected");
        const AudioTrackInfo original = track(u"1"_s, u"Tiếng Nhật"_s, u"eac3"_s);
        const AudioTrackInfo dubbed = track(u"2"_s, u"Thuyết minh"_s, u"aac"_s);
        const AudioTrackInfo secondDub = track(u"3"_s, u"Thuyết minh 5.1"_s, u"ac3"_s);
        // No value means "leave the track as it is", so preferring the original selects nothing
        // even though an original track is listed.
        QTest::newRow("original preferred") << QList{original, dubbed} << false << u"-"_s;
        // Two titles begin with "Thuyết minh" and both count as voice-over; list order picks track
        // 2, not the codec or the "5.1".
        QTest::newRow("dub: the first voice-over") << QList{original, dubbed, secondDub} << true << u"2"_s;
        QTest::newRow("dub without voice-over") << QList{original} << true << u"-"_s;
        QTest::newRow("no tracks") << QList<AudioTrackInfo>() << true << u"-"_s;
    }
    void preferredAudioTrackFor() {
        QFETCH(QList<AudioTrackInfo>, tracks);
        QFETCH(bool, dub);
        QFETCH(QString, expected);
        const auto chosen = player::preferredAudioTrackFor(tracks, dub ? settings::PreferredAudio::dub : settings::PreferredAudio::original);
        QCOMPARE(chosen ? chosen->id : u"-"_s, expected);
    }

    void matchFrameRateArg_data() {
        // The enum travels through the table as an int and is cast back in the test, so the column
        // needs no metatype of its own.
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("deviceDefault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device default") << int(settings::FrameRateMatch::deviceDefault) << true << u"-"_s;
        // In this row and the next the device's default is the opposite of the setting, so the
        // result can only come from the setting. With "device default" no argument is passed at
        // all, even though the device's value is true.
        QTest::newRow("on") << int(settings::FrameRateMatch::on) << false << u"true"_s;
        QTest::newRow("off") << int(settings::FrameRateMatch::off) << true << u"false"_s;
    }
    void matchFrameRateArg() {
        QFETCH(int, setting);
        QFETCH(bool, deviceDefault);
        QFETCH(QString, expected);
        const settings::AppSettings settings =
            settings::AppSettings().withValue(settings::settingKeys::matchFrameRate, settings::FrameRateMatch(setting));
        const std::optional<bool> arg = player::matchFrameRateArg(settings, deviceDefault);
        QCOMPARE(arg ? (*arg ? u"true"_s : u"false"_s) : u"-"_s, expected);
    }

    void failureTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("network");
        QTest::newRow("NO_SOURCE") << u"NO_SOURCE"_s << u"Tập này chưa có bản phát phù hợp"_s << false;
        QTest::newRow("NOT_FOUND") << u"NOT_FOUND"_s << u"Không tìm thấy tập phim"_s << false;
        QTest::newRow("NETWORK") << u"NETWORK"_s << u"Không kết nối được máy chủ"_s << true;
        QTest::newRow("TIMEOUT") << u"TIMEOUT"_s << u"Không kết nối được máy chủ"_s << true;
        QTest::newRow("RATE_LIMITED") << u"RATE_LIMITED"_s << u"Bạn mở phim quá nhanh"_s << false;
        // Codes are compared with their exact case: the lower-case "network" gets the general
        // title and does not count as a network failure.
        QTest::newRow("other") << u"network"_s << u"Không mở được phim"_s << false;
    }
    void failureTexts() {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(bool, network);
        QCOMPARE(playFailedTitle(code), title);
        QCOMPARE(isNetworkCode(code), network);
        // A failure without a code is not a network failure. The row's data is not used here, so
        // the check repeats unchanged for each row.
        QVERIFY(!isNetworkCode(std::nullopt));
        // The message uses the mirror's label "TP.HCM", not its id "hcm".
        QCOMPARE(mirrorSwitchedMessage(PlayMirror{u"hcm"_s, u"TP.HCM"_s, u"https://hcm.example"_s}),
                 u"Đã chuyển sang máy phát TP.HCM"_s);
    }

    // The expiry is written in local time: the service's instant 4 March 17:30 UTC is 5 March in Vietnam.
    void vipDetailEndsWithTheLocalExpiryDate() {
        // A null array means TZ was not set at all, which the restoring step must tell apart from
        // a value.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        // The C library keeps the zone it has read, so tzset must follow each change of TZ for the
        // change to take effect.
        tzset();
        // Vietnam is seven hours ahead, so this is 00:30 on the next day there; a date formatted
        // in UTC would read 04/03/2026.
        const QDateTime expiry(QDate(2026, 3, 4), QTime(17, 30), Qt::UTC);
        const QString withExpiry = vipRequiredDetail(u"Tập này dành cho tài khoản VIP."_s, expiry);
        const QString withoutExpiry = vipRequiredDetail(u"Tập này dành cho tài khoản VIP."_s, std::nullopt);
        // The old zone is restored before the comparisons because a failing QCOMPARE returns from
        // the slot at once, and the later tests would then run in the changed zone.
        if (zone.isNull()) qunsetenv("TZ");
        else qputenv("TZ", zone);
        tzset();
        QCOMPARE(withExpiry, u"Tập này dành cho tài khoản VIP. VIP hết hạn ngày 05/03/2026."_s);
        QCOMPARE(withoutExpiry, u"Tập này dành cho tài khoản VIP."_s);
    }

    void requestOfAGrantShowsTheGrantedSource() {
        PlayGrant grant;
        // The fraction is there to show rounding: 4999.6 kbps must become 5000 in the request. The
        // resume position below goes the other way and is cut, from 754.9 to 754 seconds, so
        // playback never starts past the saved point.
        grant.source = rated(u"s1"_s, 4999.6);
        grant.source.variant = SourceVariant::hq;
        grant.source.fps = 60;
        grant.url = u"https://media.example/a.mkv"_s;
        grant.subtitleUrl = u"https://media.example/vi.ass"_s;
        grant.resumeSec = 754.9;
        grant.thumbnails = PlaybackThumbnails{u"https://media.example/s.jpg"_s, u"https://media.example/s.vtt"_s};
        PlaybackTarget target{u"m1"_s, u"e1"_s, u"Tiên Nghịch"_s, u"Tập 5"_s, 85};
        // These two values, like the grant's thumbnails, differ from the defaults on purpose. The
        // last checks expect the request to hold the defaults all the same, which shows that
        // playbackRequestOf does not carry them over.
        target.preferredAudio = AudioPreference::dub;
        target.autoplayNext = true;

        const PlaybackRequest request = playbackRequestOf(grant, target, {{u"User-Agent"_s, u"TAVIRELO/1"_s}});
        QCOMPARE(request.movieId, u"m1"_s);
        QCOMPARE(request.episodeId, u"e1"_s);
        QCOMPARE(request.episodeTitle, u"Tập 5"_s);
        QCOMPARE(request.skipIntroSec, 85);
        QCOMPARE(request.sourceId, u"s1"_s);
        QCOMPARE(request.kind, SourceKind::mkv);
        QCOMPARE(request.subtitleUrl, grant.subtitleUrl);
        QCOMPARE(request.resumeSec, 754);
        QCOMPARE(request.variant, u"HQ · 60 FPS"_s);
        QCOMPARE(request.bitrateKbps, 5000);
        QCOMPARE(request.headers.value(u"User-Agent"_s), u"TAVIRELO/1"_s);
        QCOMPARE(request.preferredAudio, AudioPreference::original);
        QVERIFY(!request.autoplayNext);
        QCOMPARE(request.thumbnails, std::nullopt);
        QCOMPARE(request.gestures, PlayerGestureSettings());
    }
};

// Creates a core application without a GUI, which is enough for rules that work on plain values.
// The .moc include below is needed because the class with Q_OBJECT is defined in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestWatchRules)
#include "tst_watch_rules.moc"
