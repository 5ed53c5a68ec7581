// The title page's plain rules: the gates, the play and latest-episode targets, the ranges of a long list,
// the images, the VIP button's price, and the short texts of counts, tags, sources and progress.

#include "features/movie/title_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;

namespace {

// Each kind gives one source with the id "<episode>-<kind>", such as e1-hls. With no kinds the
// episode has no sources.
Episode episode(const QString& id, const QString& title, QStringList kinds = {}) {
    Episode e;
    e.id = id;
    e.title = title;
    for (const QString& kind : kinds) {
        EpisodeSource source;
        source.id = id + u'-' + kind;
        source.kind = kind;
        e.sources.append(source);
    }
    return e;
}

// Episodes e1… titled by the list; "-" stands for an untitled one.
QList<Episode> titled(const QStringList& titles) {
    // Ids count from 1 while positions count from 0, so e3 is at index 2. The watch target rows
    // rely on this.
    QList<Episode> episodes;
    for (int i = 0; i < titles.size(); ++i)
        episodes.append(episode(u"e"_s + QString::number(i + 1), titles[i] == u"-"_s ? QString() : titles[i]));
    return episodes;
}

// Both ends are included: 1 to 120 gives 120 titles. A from above to gives none.
QStringList numbered(int from, int to, const QString& prefix = u"Tập "_s) {
    QStringList titles;
    for (int n = from; n <= to; ++n) titles.append(prefix + QString::number(n));
    return titles;
}

// The minute alone orders the items, since day and hour are fixed: 5 means 10:05 UTC. The default
// of -1 leaves updatedAt invalid, which stands for an item without a time; other values must stay
// within 0 to 59.
ProgressItem progress(const QString& episodeId, qint64 position, qint64 duration, bool completed, int minute = -1) {
    ProgressItem item;
    item.episodeId = episodeId;
    item.positionSec = position;
    item.durationSec = duration;
    item.completed = completed;
    if (minute >= 0) item.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC);
    return item;
}

// An empty range leaves video unset, so it means a source with no video details at all, not one
// with an unknown range. Any other range comes with a 3840 by 2160 picture.
EpisodeSource source(const QString& kind, const QString& variant, const QString& range = {}, qint64 fps = 0,
                     qint64 size = 0) {
    EpisodeSource s;
    s.kind = kind;
    s.variant = variant;
    s.fps = fps;
    s.sizeBytes = size;
    if (!range.isEmpty()) s.video = VideoInfo{.width = 3840, .height = 2160, .range = range};
    return s;
}

using Plans = QList<std::pair<qint64, qint64>>;  // months, amount

}  // namespace

// Most tests are a pair: the slot ending in _data adds the rows, and the slot named like it runs
// once for each row. The << values must follow the order and the exact types of the columns,
// because QFETCH and QTEST look a column up by name and need its type to match. The remaining
// slots are single cases without rows.
class TestTitleRules : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the order of the checks: signing in comes before all else, then VIP, and
    // freeHls matters only to a signed-in viewer without VIP.
    void gates_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("freeHls");
        QTest::addColumn<PlayGate>("watch");
        QTest::addColumn<PlayGate>("download");
        QTest::newRow("signed out, even with VIP and freeHls") << false << true << true << PlayGate::login << PlayGate::login;
        QTest::newRow("VIP") << true << true << false << PlayGate::allowed << PlayGate::allowed;
        QTest::newRow("no VIP, freeHls opens watching only") << true << false << true << PlayGate::allowed << PlayGate::vip;
        QTest::newRow("no VIP") << true << false << false << PlayGate::vip << PlayGate::vip;
    }
    void gates() {
        QFETCH(bool, signedIn);
        QFETCH(bool, vip);
        QFETCH(bool, freeHls);
        QFETCH(PlayGate, watch);
        QFETCH(PlayGate, download);
        QCOMPARE(enumText(watchGate(vip, freeHls, signedIn)), enumText(watch));
        // downloadGate is not given freeHls at all, so that switch can open watching but not
        // downloading.
        QCOMPARE(enumText(downloadGate(vip, signedIn)), enumText(download));
    }

    // In these rows a download is offered exactly when one of the other two answers is true: there
    // is an mkv source, or hls is all there is. Adding mkv to hls turns hlsOnly off and leaves the
    // offer standing.
    void downloadEligibility_data() {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("mkv");
        QTest::addColumn<bool>("hlsOnly");
        QTest::addColumn<bool>("offered");
        QTest::newRow("hls only") << QStringList{u"hls"_s} << false << true << true;
        QTest::newRow("hls and mkv") << QStringList{u"hls"_s, u"mkv"_s} << true << false << true;
        QTest::newRow("kinds compared exactly") << QStringList{u"HLS"_s, u"MKV"_s} << false << false << false;
        // An episode without sources does not count as HLS-only, although it holds no other kind
        // either.
        QTest::newRow("no sources") << QStringList{} << false << false << false;
    }
    void downloadEligibility() {
        QFETCH(QStringList, kinds);
        const Episode e = episode(u"e"_s, u"Tập 1"_s, kinds);
        QTEST(canDownloadEpisode(e), "mkv");
        QTEST(isHlsOnlyEpisode(e), "hlsOnly");
        QTEST(canOfferDownload(e), "offered");
    }

    // A range holds a start, an end that is not part of it, and a label that counts from 1. 120
    // episodes split by 50 into 0 to 50, 50 to 100 and a short last one, 100 to 120, whose label
    // reads 101–120.
    void ranges_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<EpisodeRange>>("expected");
        QTest::newRow("none") << QStringList{} << QList<EpisodeRange>{};
        QTest::newRow("120 episodes") << numbered(1, 120)
                                      << QList<EpisodeRange>{{0, 50, u"Tập 1–50"_s}, {50, 100, u"Tập 51–100"_s},
                                                             {100, 120, u"Tập 101–120"_s}};
        // The second fifty have no titles to take numbers from, so their label comes from their
        // places: positions 50 to 99 become 51–100.
        QStringList untitledSecond = numbered(1, 50);
        for (int i = 0; i < 50; ++i) untitledSecond.append(u"-"_s);
        QTest::newRow("untitled chunk by positions")
            << untitledSecond << QList<EpisodeRange>{{0, 50, u"Tập 1–50"_s}, {50, 100, u"Tập 51–100"_s}};
        QTest::newRow("one episode") << QStringList{u"Tập 7"_s} << QList<EpisodeRange>{{0, 1, u"Tập 7"_s}};
        // Lowest and highest number are both 7, so the label drops the dash even though the range
        // covers two episodes.
        QTest::newRow("all numbered 7") << QStringList{u"Tập 7"_s, u"Tập 7 (bản đẹp)"_s}
                                        << QList<EpisodeRange>{{0, 2, u"Tập 7"_s}};
        // The label takes the lowest and the highest number, not those of the first and last
        // episode, which would read 3–2 here.
        QTest::newRow("out of order") << QStringList{u"Tập 3"_s, u"Tập 1"_s, u"Tập 2"_s}
                                      << QList<EpisodeRange>{{0, 3, u"Tập 1–3"_s}};
        // 99999999999 is above 2147483647, the largest 32-bit int, so the title's number is
        // unusable and the first place, 1, is used for the label.
        QTest::newRow("a number beyond int counts by position")
            << QStringList{u"Tập 99999999999"_s, u"Tập 2"_s} << QList<EpisodeRange>{{0, 2, u"Tập 1–2"_s}};
    }
    void ranges() {
        QFETCH(QStringList, titles);
        QFETCH(QList<EpisodeRange>, expected);
        // The ranges are compared as text, in order, so a missing range or a wrong label shows up
        // as a differing line.
        const QList<EpisodeRange> ranges = buildEpisodeRanges(titled(titles));
        QStringList actual;
        for (const EpisodeRange& range : ranges) actual.append(toString(range));
        QStringList wanted;
        for (const EpisodeRange& range : expected) wanted.append(toString(range));
        QCOMPARE(actual, wanted);
    }

    // Position 50 already belongs to the second range because the end of the first is not part of
    // it, and 119 is the last position there is. Position 120 and an empty list both give 0, so a
    // result of 0 does not prove that the position was found.
    void rangeIndex() {
        const QList<EpisodeRange> ranges = buildEpisodeRanges(titled(numbered(1, 120)));
        QCOMPARE(rangeIndexOf(ranges, 0), 0);
        QCOMPARE(rangeIndexOf(ranges, 50), 1);
        QCOMPARE(rangeIndexOf(ranges, 119), 2);
        QCOMPARE(rangeIndexOf(ranges, 120), 0);
        QCOMPARE(rangeIndexOf({}, 3), 0);
    }

    // The index counts from 0 and the label shows the title's number, so index 2 goes with tập 3.
    // All rows run against the same five episodes.
    void watchTarget_data() {
        QTest::addColumn<QList<ProgressItem>>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<WatchKind>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing watched") << QList<ProgressItem>{} << 0 << WatchKind::start << u"Xem tập 1"_s;
        QTest::newRow("part watched resumes")
            << QList<ProgressItem>{progress(u"e3"_s, 10, 100, false)} << 2 << WatchKind::resume << u"Xem tiếp tập 3"_s;
        // Both items are from 10:05, so e2 is kept. It is completed, so the target moves from
        // index 1 to index 2 and is labelled as a plain watch of episode 3, not as a resume.
        QTest::newRow("equal times keep the earlier, completed goes next")
            << QList<ProgressItem>{progress(u"e2"_s, 100, 100, true, 5), progress(u"e5"_s, 10, 100, false, 5)} << 2
            << WatchKind::next << u"Xem tập 3"_s;
        // 10:06 beats 10:05, so the half-watched e4 decides and the completed e2 no longer
        // matters.
        QTest::newRow("a later time wins")
            << QList<ProgressItem>{progress(u"e2"_s, 100, 100, true, 5), progress(u"e4"_s, 10, 100, false, 6)} << 3
            << WatchKind::resume << u"Xem tiếp tập 4"_s;
        // An item without a time loses to one that has it, even if its episode comes later in the
        // list. The next row is the reverse: the timed e4 takes over from the untimed e1.
        QTest::newRow("no time never replaces")
            << QList<ProgressItem>{progress(u"e1"_s, 5, 100, false, 5), progress(u"e4"_s, 10, 100, false)} << 0
            << WatchKind::resume << u"Xem tiếp tập 1"_s;
        QTest::newRow("a time replaces none")
            << QList<ProgressItem>{progress(u"e1"_s, 5, 100, false), progress(u"e4"_s, 10, 100, false, 1)} << 3
            << WatchKind::resume << u"Xem tiếp tập 4"_s;
        // e5 is the last of the five, so there is no next episode to move to and the target stays
        // on index 4 as a rewatch.
        QTest::newRow("last completed rewatches")
            << QList<ProgressItem>{progress(u"e5"_s, 100, 100, true, 1)} << 4 << WatchKind::rewatch << u"Xem lại tập 5"_s;
    }
    void watchTarget() {
        QFETCH(QList<ProgressItem>, items);
        QFETCH(int, index);
        QFETCH(WatchKind, kind);
        ProgressMap map;
        for (const ProgressItem& item : items) map.insert(item.episodeId, item);
        const std::optional<WatchTarget> target = resolveWatchTarget(titled(numbered(1, 5)), map);
        // QVERIFY leaves the slot when it fails, so the lines below do not read an empty optional.
        QVERIFY(target);
        QCOMPARE(target->index, index);
        QCOMPARE(enumText(target->kind), enumText(kind));
        QTEST(target->label(), "label");
    }

    // With no episodes there is no index that could be valid, so both functions return nothing.
    // Callers have to check the result before they use it.
    void noEpisodes() {
        QVERIFY(!resolveWatchTarget({}, {}));
        QVERIFY(!resolveLatestEpisode({}, std::nullopt));
    }

    void latestEpisode_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("targetIndex");  // -1: no watch target
        QTest::addColumn<QString>("label");    // empty: none
        // The target sits on the first 12 and the newest is the second 12 at index 1. They are
        // different episodes with one number, so the button is still offered.
        QTest::newRow("two numbered 12, the later wins") << QStringList{u"Tập 12"_s, u"Tập 12"_s, u"Tập 3"_s} << 0
                                                         << u"Xem tập mới nhất · Tập 12"_s;
        QTest::newRow("target on the newest hides it") << QStringList{u"Tập 1"_s, u"Tập 2"_s} << 1 << QString();
        QTest::newRow("one episode never offers it") << QStringList{u"Tập 1"_s} << 0 << QString();
        // Without titles the place counts: index 1 is episode 2.
        QTest::newRow("untitled by position") << QStringList{u"-"_s, u"-"_s} << -1 << u"Xem tập mới nhất · Tập 2"_s;
        // This title has no digits to rank by, yet it is taken as the newest after Tập 1, and the
        // label shows its full title in place of a number.
        QTest::newRow("a title without digits") << QStringList{u"Tập 1"_s, u"Đặc biệt"_s} << -1
                                                << u"Xem tập mới nhất · Đặc biệt"_s;
    }
    void latestEpisode() {
        QFETCH(QStringList, titles);
        QFETCH(int, targetIndex);
        QFETCH(QString, label);
        const QList<Episode> episodes = titled(titles);
        std::optional<WatchTarget> target;
        // A negative index leaves the target empty, which means that there is nothing to hide the
        // newest episode behind.
        if (targetIndex >= 0) target = WatchTarget{episodes[targetIndex], targetIndex, WatchKind::start};
        const std::optional<LatestEpisodeTarget> latest = resolveLatestEpisode(episodes, target);
        QCOMPARE(latest ? latest->label() : QString(), label);
        // Both episodes numbered 12 give the same label, so only the index can show that the later
        // one was chosen.
        if (label.startsWith(u"Xem tập mới nhất · Tập 12"_s)) QCOMPARE(latest->index, 1);
    }

    // Only completed episodes drop out. e1 is done; e2 is part watched and e3 has no entry in the
    // map, so both stay, in list order.
    void unwatched() {
        const ProgressMap map{{u"e1"_s, progress(u"e1"_s, 100, 100, true)}, {u"e2"_s, progress(u"e2"_s, 10, 100, false)}};
        QStringList ids;
        for (const Episode& e : unwatchedEpisodes(titled(numbered(1, 3)), map)) ids.append(e.id);
        QCOMPARE(ids, (QStringList{u"e2"_s, u"e3"_s}));
    }

    void compactCount_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        // Digits past the first decimal are cut, not rounded: 1999 gives 1,9k and 999999 gives
        // 999,9k, so no count reads higher than it is. A decimal of zero is left out, as in 1050
        // to 1k, and negative counts read as 0.
        const QList<std::pair<qint64, QString>> cases{
            {999, u"999"_s},       {1000, u"1k"_s},        {1050, u"1k"_s},     {1500, u"1,5k"_s},
            {1999, u"1,9k"_s},     {12345, u"12,3k"_s},    {999999, u"999,9k"_s}, {1000000, u"1tr"_s},
            {2500000, u"2,5tr"_s}, {-3, u"0"_s},           {0, u"0"_s}};
        for (const auto& [n, text] : cases) QTest::newRow(qPrintable(QString::number(n))) << n << text;
    }
    void compactCount() {
        QFETCH(qint64, n);
        QTEST(formatCompactCount(n), "text");
    }

    // The title is trimmed, and a leading "Tập" becomes lower case so that it fits inside a
    // sentence. A blank title still gives the bare word, while a title such as "Đặc biệt" keeps
    // its capital.
    void inlineTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("inline");
        QTest::newRow("Tập 12") << u"  Tập 12 "_s << u"tập 12"_s;
        QTest::newRow("blank") << u"  "_s << u"tập"_s;
        QTest::newRow("other") << u"Đặc biệt"_s << u"Đặc biệt"_s;
        QTest::newRow("case-sensitive") << u"tập 3"_s << u"tập 3"_s;
    }
    void inlineTitle() {
        QFETCH(QString, title);
        QTEST(episodeInlineTitle(episode(u"e"_s, title)), "inline");
    }

    // The tag looks at the variant first and falls back on the range: h264 wins over hdr10, while
    // the unknown x leaves it to dv. A standard source takes HDR from hlg and is SDR without video
    // details. The label adds the rest to the tag.
    void sourceTags_data() {
        QTest::addColumn<EpisodeSource>("source");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("label");
        QTest::newRow("standard with hlg") << source(u"mkv"_s, u"standard"_s, u"hlg"_s) << u"HDR"_s << u"HDR MKV"_s;
        QTest::newRow("no video") << source(u"hls"_s, u"standard"_s) << u"SDR"_s << u"SDR HLS"_s;
        QTest::newRow("dv range") << source(u"mkv"_s, u"x"_s, u"dv"_s) << u"DV"_s << u"DV MKV"_s;
        QTest::newRow("h264 variant wins over range") << source(u"hls"_s, u"h264"_s, u"hdr10"_s) << u"H.264"_s
                                                      << u"H.264 HLS"_s;
        // 1536 bytes are 1.5 KB and show as 2 KB, so the size is rounded to whole units here. The
        // frame rate is named at 60 but left out at 30, as the last row shows.
        QTest::newRow("60 fps with size") << source(u"mkv"_s, u"hdr"_s, {}, 60, 1536) << u"HDR"_s
                                          << u"HDR 60 FPS MKV 2 KB"_s;
        // With neither a known variant nor a range, the variant itself is shown in capitals. The
        // missing kind leaves no trailing space in the label.
        QTest::newRow("30 fps, no kind") << source({}, u"hq"_s, {}, 30) << u"HQ"_s << u"HQ"_s;
    }
    void sourceTags() {
        QFETCH(EpisodeSource, source);
        QTEST(sourceVariantTag(source), "tag");
        QTEST(sourceLabel(source), "label");
    }

    // The label and the fraction can differ: 1 of 1000 is 0.001, but it is cut to 0 % and reads as
    // not started. In the same way 37.9 % reads as 37%. A duration of 0 gives 0 instead of a
    // division, a position past the end stops at 1, and completed wins over the position, even at
    // 0.
    void watched_data() {
        QTest::addColumn<std::optional<ProgressItem>>("item");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("fraction");
        QTest::newRow("none") << std::optional<ProgressItem>() << u"Chưa"_s << 0.0;
        QTest::newRow("0.1 %") << std::optional(progress(u"e"_s, 1, 1000, false)) << u"Chưa"_s << 0.001;
        QTest::newRow("no duration") << std::optional(progress(u"e"_s, 50, 0, false)) << u"Chưa"_s << 0.0;
        QTest::newRow("37.9 %") << std::optional(progress(u"e"_s, 379, 1000, false)) << u"37%"_s << 0.379;
        QTest::newRow("past the end") << std::optional(progress(u"e"_s, 2000, 1000, false)) << u"100%"_s << 1.0;
        QTest::newRow("completed") << std::optional(progress(u"e"_s, 0, 1000, true)) << u"Xong"_s << 1.0;
    }
    void watched() {
        QFETCH(std::optional<ProgressItem>, item);
        QTEST(watchedLabel(item), "label");
        QTEST(progressFraction(item), "fraction");
    }

    void vipPrice_data() {
        QTest::addColumn<Plans>("plans");
        QTest::addColumn<QString>("label");
        // The year costs 480000 / 12 = 40000 a month, but the one-month plan is the shortest and
        // gives 50000.
        QTest::newRow("the shortest plan, not the cheapest month")
            << Plans{{12, 480000}, {1, 50000}} << u"Lên VIP từ 50.000 đ/tháng"_s;
        // 99999 / 2 = 49999.5 rounds up to 50000. The plan of 0 months is passed over although it
        // is the shortest; it could not be divided by.
        QTest::newRow("rounded half away") << Plans{{2, 99999}, {0, 1}} << u"Lên VIP từ 50.000 đ/tháng"_s;
        // Between plans of equal length the smaller amount decides: 60000 / 3 = 20000, not 90000 /
        // 3 = 30000.
        QTest::newRow("equal months, the smaller amount")
            << Plans{{3, 90000}, {3, 60000}} << u"Lên VIP từ 20.000 đ/tháng"_s;
        // A plan with amount 0 is not counted as an offer, so there is no price and the label
        // stands without one.
        QTest::newRow("nothing offered") << Plans{{1, 0}} << u"Lên VIP"_s;
    }
    void vipPrice() {
        QFETCH(Plans, plans);
        QList<VipPlan> list;
        for (const auto& [months, amount] : plans) {
            VipPlan plan;
            plan.months = months;
            plan.amount = amount;
            list.append(plan);
        }
        // The price goes straight into the label as on the page, so these rows also cover how an
        // empty price is written.
        QTEST(vipButtonLabel(minMonthlyPrice(list)), "label");
    }

    void languages() {
        MovieDetail detail;
        // Each source gets two tracks of one language, and only the first carries the title.
        const auto withAudio = [](const QString& lang, const QString& title = {}) {
            EpisodeSource s = source(u"hls"_s, u"standard"_s);
            s.audio.append(AudioTrack{.lang = lang, .title = title});
            s.audio.append(AudioTrack{.lang = lang});  // a second track of one language counts once
            return s;
        };
        Episode e = episode(u"e1"_s, u"Tập 1"_s);
        e.sources = {withAudio(u"JPN"_s), withAudio(u"chi"_s), withAudio(u"ja"_s), withAudio(u"zh"_s),
                     withAudio(u"jpn"_s), withAudio(u"zho"_s), withAudio(u"fre"_s)};
        detail.episodes = {e};
        // JPN, ja and jpn share a single label, however many sources carry them. The chi, zh, zho
        // and fre tracks add none.
        QCOMPARE(languageTagLabels(detail), QStringList{u"Tiếng Nhật"_s});
        Episode dubbed = episode(u"e2"_s, u"Tập 2"_s);
        // The code und names no language, so the track's title is the only hint at what it holds.
        EpisodeSource voiced = withAudio(u"und"_s, u"Bản Thuyết Minh"_s);
        voiced.hasSubtitle = true;
        dubbed.sources = {voiced, withAudio(u"vi"_s)};
        detail.episodes.append(dubbed);
        // The labels are gathered over both episodes, and one source with a subtitle is enough for
        // the subtitle label. The plain vi track adds no further entry.
        QCOMPARE(languageTagLabels(detail), (QStringList{u"Tiếng Nhật"_s, u"Thuyết minh"_s, u"Phụ đề Việt"_s}));
    }

    // Six paths shrink to three. The poster is trimmed before the comparison, so the banner counts
    // as the same image and is dropped, the first kind being kept. The blank gallery entry and the
    // second g1.jpg go as well.
    void images() {
        MovieDetail detail;
        detail.card.poster = u" p.jpg "_s;
        detail.banner = u"p.jpg"_s;
        detail.gallery = {u"g1.jpg"_s, u"  "_s, u"g1.jpg"_s, u"g2.jpg"_s};
        const QList<DetailImage> images = buildDetailImages(detail);
        QCOMPARE(images, (QList<DetailImage>{{u"p.jpg"_s, DetailImageKind::poster}, {u"g1.jpg"_s, DetailImageKind::other},
                                             {u"g2.jpg"_s, DetailImageKind::other}}));
        QCOMPARE(imageIndexOf(images, DetailImageKind::other), 1);
        // The banner was merged into the poster, so no image of that kind is left and the index
        // falls back to 0, which is also a valid position.
        QCOMPARE(imageIndexOf(images, DetailImageKind::banner), 0);
    }

    void tags() {
        MovieDetail detail;
        detail.card.statusCode = 0;
        Episode e = episode(u"e1"_s, u"Tập 1"_s);
        EpisodeSource tall = source(u"mkv"_s, u"standard"_s, u"hdr10"_s);
        // video may be dereferenced here because the hdr10 range made source() fill it in. The
        // picture is now 1920 by 2160.
        tall.video->width = 1920;
        EpisodeSource wide = source(u"hls"_s, u"sdr"_s);
        wide.video = VideoInfo{.width = 3840, .height = 1600};
        e.sources = {tall, wide};
        detail.episodes = {e, episode(u"e2"_s, u"Tập 2"_s)};
        // Neither source is a full 3840 by 2160 picture: one has the height, the other the width.
        // The label is 4K HDR all the same, with the HDR part coming from the first source, as the
        // second is sdr and has no range.
        QCOMPARE(qualityTagLabel(detail), std::optional(u"4K HDR"_s));
        QVERIFY(!qualityTagLabel(MovieDetail{}));
        // Only the presence of the label is checked, not its wording; a title without episodes has
        // to give none.
        QVERIFY(episodesTagLabel(detail).has_value());
        QVERIFY(!episodesTagLabel(MovieDetail{}));
    }
};

// No application object is created, so the rules tested here must work without an event loop.
QTEST_APPLESS_MAIN(TestTitleRules)
#include "tst_title_rules.moc"
