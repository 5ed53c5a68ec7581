// The home feed's pure rules: staleness, the hero and its tags, continue watching, poster captions, the
// country chips, the VIP prompts and the free-catalogue badge.

#include "data/format/formatting.h"
#include "features/home/home_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::home;

namespace {

// The id is derived from the alias, so two items with one alias are entries of the same title. An
// empty alias or episode id makes an entry that cannot be opened.
HistoryItem historyItem(const QString& alias, const QString& episodeId = QStringLiteral("e1"), bool completed = false) {
    HistoryItem item;
    item.movie.alias = alias;
    item.movie.id = QStringLiteral("id-") + alias;
    item.episode.id = episodeId;
    item.completed = completed;
    return item;
}

// Joins alias and episode id, as in "a/e5", so a comparison shows which of several entries of a
// title was kept and in what order.
QStringList aliasesOf(const QList<HistoryItem>& items) {
    QStringList aliases;
    for (const HistoryItem& item : items) aliases.append(item.movie.alias + QLatin1Char('/') + item.episode.id);
    return aliases;
}

// Always fills in the video information; a source without any is written as a plain
// EpisodeSource{}.
EpisodeSource source(qint64 width, qint64 height, const QString& range = {}) {
    EpisodeSource s;
    VideoInfo video;
    video.width = width;
    video.height = height;
    video.range = range;
    s.video = video;
    return s;
}

// The episodes run from old to new, and the rules take the last one as the latest. Only that one
// gets the sources, so a rule that read the first episode would find nothing.
MovieDetail detailWith(const QList<EpisodeSource>& sources, const QString& latestTitle = QStringLiteral("Tập 12")) {
    Episode episode;
    episode.id = QStringLiteral("ep");
    episode.title = latestTitle;
    episode.sources = sources;
    Episode older;
    older.title = QStringLiteral("Tập 1");
    MovieDetail detail;
    detail.episodes = {older, episode};
    return detail;
}

// Without a status the code stays unset, which stands for a card whose state is unknown.
MovieCard cardWithStatus(std::optional<MovieStatus> status, const QString& totalEpisodes = {}) {
    MovieCard card;
    if (status) card.statusCode = movieStatusCode(*status);
    card.totalEpisodes = totalEpisodes;
    return card;
}

MovieCard cardFrom(const QString& country, const QString& alias = {}) {
    MovieCard card;
    card.country = country;
    card.alias = alias;
    return card;
}

}  // namespace

// QTest stores data columns by metatype, so these types must be declared before addColumn and
// QFETCH use them.
Q_DECLARE_METATYPE(std::optional<MovieDetail>)
Q_DECLARE_METATYPE(HomeCountryTab)

class TestHomeRules : public QObject {
    Q_OBJECT
private slots:
    // The limit is inclusive: at 299 s the feed is still fresh, at exactly 300 s it is stale. A
    // feed that was never fetched is stale too.
    void staleness_data() {
        QTest::addColumn<int>("ageSeconds");  // -1: never fetched
        QTest::addColumn<bool>("stale");
        QTest::newRow("never fetched") << -1 << true;
        QTest::newRow("299 s") << 299 << false;
        QTest::newRow("300 s") << 300 << true;
        QTest::newRow("an hour") << 3600 << true;
    }
    void staleness() {
        QFETCH(int, ageSeconds);
        QFETCH(bool, stale);
        const QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
        // A negative age becomes no fetch time at all. Other ages are subtracted from a fixed
        // moment, so the result does not depend on when the test runs.
        const std::optional<QDateTime> fetched =
            ageSeconds < 0 ? std::nullopt : std::optional<QDateTime>(now.addSecs(-ageSeconds));
        QCOMPARE(homeIsStale(fetched, now), stale);
    }

    // The hot list is searched to its end before the latest list. Cards without an alias are
    // passed over, and when neither list has one there is no hero.
    void heroIsTheFirstCardWithAnAlias() {
        const QList<MovieCard> hot = {cardFrom({}), cardFrom({}, QStringLiteral("b"))};
        // The first hot card has no alias, so "b" wins, even though the latest list also offers
        // "c".
        QCOMPARE(pickHeroMovie(hot, {cardFrom({}, QStringLiteral("c"))})->alias, u"b"_qs);
        QCOMPARE(pickHeroMovie({cardFrom({})}, {cardFrom({}, QStringLiteral("c"))})->alias, u"c"_qs);
        QVERIFY(!pickHeroMovie({cardFrom({})}, {cardFrom({})}));
    }

    void continueWatching_data() {
        QTest::addColumn<QList<HistoryItem>>("items");
        QTest::addColumn<QStringList>("kept");
        // The history comes newest first, so the first entry of a title is the one to keep: e5
        // stays and e4 goes.
        QTest::newRow("one title twice: the newest entry")
            << QList<HistoryItem>{historyItem("a", "e5"), historyItem("b"), historyItem("a", "e4")}
            << QStringList{"a/e5", "b/e1"};
        // The completed e5 still claims title "a". If it were dropped before repeats are removed,
        // the older e4 would come back as something to continue.
        QTest::newRow("a completed newest entry hides the title")
            << QList<HistoryItem>{historyItem("a", "e5", true), historyItem("a", "e4"), historyItem("b")}
            << QStringList{"b/e1"};
        // An entry without an episode must not claim its title, so the later "a/e2" is still
        // shown.
        QTest::newRow("no alias or no episode is skipped and marks nothing")
            << QList<HistoryItem>{historyItem(""), historyItem("a", ""), historyItem("a", "e2")}
            << QStringList{"a/e2"};
        // Twenty-five different titles, so that only the limit can shorten the list, and it keeps
        // the start.
        QList<HistoryItem> many;
        QStringList firstTen;
        for (int i = 0; i < 25; ++i) {
            many.append(historyItem(QStringLiteral("t%1").arg(i)));
            if (i < 10) firstTen.append(QStringLiteral("t%1/e1").arg(i));
        }
        QTest::newRow("25 titles: the first 10") << many << firstTen;
    }
    void continueWatching() {
        QFETCH(QList<HistoryItem>, items);
        QFETCH(QStringList, kept);
        QCOMPARE(aliasesOf(continueWatchingItems(items)), kept);
    }

    void continueMetaAndImage_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("meta");
        // The expected texts are built with the same formatter, so these rows fix the rounding and
        // the layout, not the wording of a duration.
        const QString twoMinutes = formatDurationText(120);
        const QString oneMinute = formatDurationText(60);
        // The time left is rounded up to whole minutes: 1440 - 1379 = 61 s gives two minutes, and
        // 1440 - 1381 = 59 s gives one.
        QTest::newRow("61 s left: 2 minutes") << "Tập 3" << qint64(1379) << qint64(1440)
                                              << QStringLiteral("Tập 3 · còn ") + twoMinutes;
        QTest::newRow("59 s left: 1 minute") << "Tập 3" << qint64(1381) << qint64(1440)
                                             << QStringLiteral("Tập 3 · còn ") + oneMinute;
        // With nothing left, or with no known duration, the time part is dropped together with its
        // separator.
        QTest::newRow("at the end: the label") << "Tập 3" << qint64(1440) << qint64(1440) << "Tập 3";
        QTest::newRow("no duration: the label") << "Tập 3" << qint64(10) << qint64(0) << "Tập 3";
        QTest::newRow("no label: the time alone") << "" << qint64(0) << qint64(60)
                                                  << QStringLiteral("còn ") + oneMinute;
    }
    void continueMetaAndImage() {
        QFETCH(QString, title);
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(QString, meta);
        HistoryItem item = historyItem("a");
        item.episode.title = title;
        item.positionSec = position;
        item.durationSec = duration;
        QCOMPARE(continueMeta(item), meta);
        // The poster is only the fallback; once the episode has its own thumb, that wins.
        item.movie.poster = QStringLiteral("poster");
        QCOMPARE(continueImage(item), u"poster"_qs);
        item.episode.thumb = QStringLiteral("thumb");
        QCOMPARE(continueImage(item), u"thumb"_qs);
    }

    // The episode has no title here, so its alias serves as the label, and with no duration set
    // nothing follows it.
    void continueMetaFallsBackToTheEpisodeAlias() {
        HistoryItem item = historyItem("a");
        item.episode.alias = QStringLiteral("tap-7");
        QCOMPARE(continueMeta(item), u"tap-7"_qs);
    }

    // Without a detail or video information the tag falls back to "4K". Otherwise a 4K source wins
    // wherever it stands, and failing that the first source gives the resolution.
    void qualityTag_data() {
        QTest::addColumn<std::optional<MovieDetail>>("detail");
        QTest::addColumn<QString>("tag");
        QTest::newRow("no detail") << std::optional<MovieDetail>() << "4K";
        QTest::newRow("no video information") << std::optional(detailWith({EpisodeSource{}})) << "4K";
        QTest::newRow("1080p then 4K") << std::optional(detailWith({source(1920, 1080), source(3840, 2160)})) << "4K";
        QTest::newRow("720 then 1080: the first kept") << std::optional(detailWith({source(1280, 720), source(1920, 1080)}))
                                                       << "720p";
        // The range is judged over all sources, apart from the resolution: Dolby Vision beats
        // HDR10 in either order, and "dovi" and "DolbyVision" both count as it.
        QTest::newRow("HDR10 beside dovi") << std::optional(detailWith({source(1920, 1080, "HDR10"), source(1920, 1080, "dovi")}))
                                           << "1080p Dolby Vision";
        QTest::newRow("dolby first stays") << std::optional(detailWith({source(1920, 1080, "DolbyVision"), source(1920, 1080, "hdr10")}))
                                           << "1080p Dolby Vision";
        QTest::newRow("hlg") << std::optional(detailWith({source(3840, 2160, "HLG")})) << "4K HDR";
        // The label comes from the height, so 1920 x 800 reads "800p", and "sdr" adds no suffix.
        QTest::newRow("sdr") << std::optional(detailWith({source(1920, 800, "sdr")})) << "800p";
    }
    void qualityTag() {
        QFETCH(std::optional<MovieDetail>, detail);
        QFETCH(QString, tag);
        QCOMPARE(heroQualityTag(detail), tag);
    }

    // The number comes from the latest episode's title, or from the card's progress when there is
    // no detail. A completed title drops the word "mới", and shows "Hoàn tất" when no number can
    // be read.
    void episodeTag_data() {
        QTest::addColumn<MovieCard>("card");
        QTest::addColumn<std::optional<MovieDetail>>("detail");
        QTest::addColumn<QString>("tag");  // empty: none
        const std::optional<MovieDetail> twelve = detailWith({});
        QTest::newRow("airing, latest episode 12") << cardWithStatus(MovieStatus::airing) << twelve << "Tập 12 mới";
        QTest::newRow("completed, latest episode 12") << cardWithStatus(MovieStatus::completed) << twelve << "Tập 12";
        QTest::newRow("completed without numbers") << cardWithStatus(MovieStatus::completed)
                                                   << std::optional(detailWith({}, QStringLiteral("Cuối"))) << "Hoàn tất";
        QTest::newRow("airing without numbers") << cardWithStatus(MovieStatus::airing) << std::optional<MovieDetail>() << "";
        // With "5/12" the part before the slash is the current episode. The status is unknown
        // here, and the tag still reads as a new episode: only completed changes it.
        QTest::newRow("no detail: the card's progress") << cardWithStatus(std::nullopt, QStringLiteral("5/12"))
                                                        << std::optional<MovieDetail>() << "Tập 5 mới";
        QTest::newRow("episode 0 is no number") << cardWithStatus(MovieStatus::airing)
                                                << std::optional(detailWith({}, QStringLiteral("Tập 0"))) << "";
    }
    void episodeTag() {
        QFETCH(MovieCard, card);
        QFETCH(std::optional<MovieDetail>, detail);
        QFETCH(QString, tag);
        QCOMPARE(heroEpisodeTag(card, detail).value_or(QString()), tag);
    }

    // The line joins audio tracks from all sources and ends with the subtitle note. Here the
    // titled Vietnamese track, one Japanese track and the note make three parts, hence two
    // separators.
    void languageLine() {
        EpisodeSource first;
        first.audio = {AudioTrack{.lang = QStringLiteral("vi"), .title = QStringLiteral("Thuyết minh")},
                       AudioTrack{.lang = QStringLiteral("ja"), .codec = QStringLiteral("aac"), .channels = 2}};
        EpisodeSource second;
        // Only the second source has subtitles, which is enough for the note on the whole line.
        second.hasSubtitle = true;
        second.audio = {AudioTrack{.lang = QStringLiteral("ja")}, AudioTrack{.codec = QStringLiteral("ac3")}};
        const MovieCard card = cardFrom(QStringLiteral("Nhật Bản"));
        const QString line = heroLanguageLine(card, detailWith({first, second}));
        QVERIFY2(line.startsWith(QStringLiteral("Thuyết minh · ")), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral(" · Phụ đề Việt")), qPrintable(line));
        QCOMPARE(line.count(QStringLiteral(" · ")), 2);  // the Japanese track once, the unnamed stream left out
        // Without a detail the country stands in for the languages, and a card without a country
        // gives an empty line.
        QCOMPARE(heroLanguageLine(card, std::nullopt), u"Nhật Bản"_qs);
        QCOMPARE(heroLanguageLine(MovieCard{}, std::nullopt), QString());
    }

    void heroInfoFallsBackToTheCard() {
        MovieCard card = cardWithStatus(MovieStatus::airing, QStringLiteral("3/12"));
        card.poster = QStringLiteral("poster");
        card.country = QStringLiteral("Trung Quốc");
        // Without a detail each field has its fallback: the card's poster, an empty description,
        // the default quality, the episode from "3/12" and the country.
        const HomeHeroInfo without = HomeHeroInfo::of(card, std::nullopt);
        QCOMPARE(without.image(), u"poster"_qs);
        QCOMPARE(without.description(), QString());
        QCOMPARE(without.qualityTag, u"4K"_qs);
        QCOMPARE(without.episodeTag, std::optional<QString>(u"Tập 3 mới"_qs));
        QCOMPARE(without.languageLine, u"Trung Quốc"_qs);
        QVERIFY(!without.latest);
        MovieDetail detail = detailWith({});
        detail.banner = QStringLiteral("banner");
        // The surrounding spaces are there to show that the description is trimmed.
        detail.description = QStringLiteral("  Một câu chuyện.  ");
        const HomeHeroInfo with = HomeHeroInfo::of(card, detail);
        QCOMPARE(with.image(), u"banner"_qs);
        QCOMPARE(with.description(), u"Một câu chuyện."_qs);
        // The number 12 is read from the title of the last episode, the same one that latest
        // points to.
        QCOMPARE(with.episodeNumber, std::optional<qint64>(12));
        QCOMPARE(with.latest->id, u"ep"_qs);
    }

    void heroHeights_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("screenHeight");
        QTest::addColumn<double>("height");
        // 800 x 9 / 16 = 450, which is under both caps.
        QTest::newRow("desktop 16:9") << true << 800.0 << 1000.0 << 450.0;
        QTest::newRow("desktop capped at 560") << true << 1600.0 << 2000.0 << 560.0;
        // The width would allow 900, but the height is also capped at 0.62 of the window: 0.62 x
        // 700 = 434, below the fixed cap of 560.
        QTest::newRow("desktop capped by a short window") << true << 1600.0 << 700.0 << 434.0;
        // The lower bound is applied last: 16:9 gives 168.75 and the window cap 186, yet the
        // result is 300.
        QTest::newRow("desktop never below 300") << true << 300.0 << 300.0 << 300.0;
        // On the phone the width is divided by 1.6: 400 gives 250. A width of 700 would give
        // 437.5, and half of a 600 window cuts that to 300.
        QTest::newRow("phone 1.6") << false << 400.0 << 800.0 << 250.0;
        QTest::newRow("phone capped at half the window") << false << 700.0 << 600.0 << 300.0;
        QTest::newRow("phone never below 204") << false << 200.0 << 300.0 << 204.0;
    }
    void heroHeights() {
        QFETCH(bool, desktop);
        QFETCH(double, width);
        QFETCH(double, screenHeight);
        QFETCH(double, height);
        QCOMPARE(desktop ? desktopHeroHeight(width, screenHeight) : phoneHeroHeight(width, screenHeight), height);
    }

    // The badge and the subtitle read the same progress text differently. The badge needs a
    // current episode or a completed status, while the subtitle repeats the text as it stands,
    // except that a lone "1" reads "Phim lẻ" and "?" gives nothing.
    void posterCaptions_data() {
        QTest::addColumn<MovieCard>("card");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("airing series") << cardWithStatus(MovieStatus::airing, QStringLiteral("5/12")) << "Tập 5 / 12" << "5/12";
        QTest::newRow("completed without a current episode")
            << cardWithStatus(MovieStatus::completed, QStringLiteral("/12")) << "Hoàn tất" << "/12";
        QTest::newRow("single film") << cardWithStatus(MovieStatus::completed, QStringLiteral("1")) << "Hoàn tất" << "Phim lẻ";
        QTest::newRow("nothing known") << cardWithStatus(std::nullopt, QStringLiteral("?")) << "" << "";
    }
    void posterCaptions() {
        QFETCH(MovieCard, card);
        QFETCH(QString, badge);
        QFETCH(QString, subtitle);
        QCOMPARE(posterEpisodeBadge(card).value_or(QString()), badge);
        QCOMPARE(posterEpisodeSubtitle(card).value_or(QString()), subtitle);
    }

    // The promotion is for viewers without VIP, signed out ones included; the renewal strip needs
    // a signed-in VIP whose reminder asks for it.
    void vipPrompts() {
        QVERIFY(showVipPromo(std::nullopt));
        QVERIFY(!showRenewalStrip(std::nullopt));
        auth::SignedIn user;
        user.user.id = QStringLiteral("u1");
        QVERIFY(showVipPromo(user));
        user.vip.isSuperadmin = true;
        QVERIFY(!showVipPromo(user));
        // Starts from a clean status, so the superadmin flag set above cannot be what hides the
        // promotion.
        user.vip = VipStatus{};
        user.vip.isVip = true;
        user.vip.reminder.showBanner = true;
        QVERIFY(!showVipPromo(user));
        QVERIFY(showRenewalStrip(user));
        // Offline neither prompt is shown, although the viewer is now without VIP and the reminder
        // flag is still set.
        user.offline = true;
        user.vip.isVip = false;
        QVERIFY(!showVipPromo(user));
        QVERIFY(!showRenewalStrip(user));
    }

    // The day count never goes below one, so zero and negative values both read as one day.
    void renewalTexts_data() {
        QTest::addColumn<qint64>("daysLeft");
        QTest::addColumn<QString>("days");
        QTest::newRow("3") << qint64(3) << "VIP còn 3 ngày";
        QTest::newRow("0 reads 1") << qint64(0) << "VIP còn 1 ngày";
        QTest::newRow("-3 reads 1") << qint64(-3) << "VIP còn 1 ngày";
    }
    void renewalTexts() {
        QFETCH(qint64, daysLeft);
        QFETCH(QString, days);
        VipStatus vip;
        vip.daysLeft = daysLeft;
        QCOMPARE(renewalDaysText(vip), days);
        // Without an expiry date the desktop text is the short text alone.
        QCOMPARE(renewalDesktopText(vip), days);
        // The date is given in UTC and shown in local time. The expected text is converted the
        // same way, so the test holds in any time zone.
        vip.expiresAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        QCOMPARE(renewalDesktopText(vip), days + QStringLiteral(" (hết hạn ")
                                              + vip.expiresAt.toLocalTime().toString(u"dd/MM/yyyy"_qs) + u')');
    }

    // Countries are matched without regard to case, accents or outer spaces, so " Nhật Bản ",
    // "JAPAN" and "Nhat" all count as Japan. The cards come back unchanged and in order, and an
    // empty country appears only under all.
    void countryFilter_data() {
        QTest::addColumn<HomeCountryTab>("tab");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("all") << HomeCountryTab::all
                             << QStringList{" Nhật Bản ", "JAPAN", "Trung Quốc", "Nhat", "Hàn Quốc", ""};
        QTest::newRow("japan") << HomeCountryTab::japan << QStringList{" Nhật Bản ", "JAPAN", "Nhat"};
        QTest::newRow("china") << HomeCountryTab::china << QStringList{"Trung Quốc"};
    }
    void countryFilter() {
        QFETCH(HomeCountryTab, tab);
        QFETCH(QStringList, kept);
        QList<MovieCard> cards;
        for (const char* country : {" Nhật Bản ", "JAPAN", "Trung Quốc", "Nhat", "Hàn Quốc", ""}) {
            cards.append(cardFrom(QString::fromUtf8(country)));
        }
        QStringList countries;
        for (const MovieCard& card : filterByCountry(cards, tab)) countries.append(card.country);
        QCOMPARE(countries, kept);
    }

    void freeHdBadge_data() {
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("badge");  // empty: none
        QTest::newRow("done with an episode text") << true << "Tập 24" << "Tập 24";
        // The comparison ignores case, and whatever follows the words is cut, so "Hoàn Tất
        // (24/24)" becomes the plain label.
        QTest::newRow("done, text begins with Hoàn tất") << true << "Hoàn Tất (24/24)" << "Hoàn tất";
        // A text of spaces counts as none: a finished title then falls back to "Hoàn tất", while
        // an airing one gets no badge.
        QTest::newRow("done without a text") << true << "  " << "Hoàn tất";
        QTest::newRow("airing") << false << " Tập 3 " << "Tập 3";
        QTest::newRow("airing without a text") << false << "" << "";
    }
    void freeHdBadge() {
        QFETCH(bool, done);
        QFETCH(QString, episode);
        QFETCH(QString, badge);
        FreeHdCard card{.slug = QStringLiteral("s"), .name = QStringLiteral("Tên"), .episodeCurrent = episode, .done = done};
        QCOMPARE(HomeFreeHdCard::fromCard(card).badge.value_or(QString()), badge);
    }

    // The poster is preferred, then the thumb, and with neither the image is an empty string. The
    // fields are filled one after another to show each step.
    void freeHdImage() {
        FreeHdCard card{.slug = QStringLiteral("s"), .name = QStringLiteral("Tên")};
        QCOMPARE(HomeFreeHdCard::fromCard(card).image, QString());
        card.thumb = QStringLiteral("https://x/t.jpg");
        QCOMPARE(HomeFreeHdCard::fromCard(card).image, u"https://x/t.jpg"_qs);
        card.poster = QStringLiteral("https://x/p.jpg");
        const HomeFreeHdCard home = HomeFreeHdCard::fromCard(card);
        QCOMPARE(home.image, u"https://x/p.jpg"_qs);
        QCOMPARE(home.title, u"Tên"_qs);
        QCOMPARE(home.slug, u"s"_qs);
    }
};

// Runs without a GUI application, which is enough while the rules stay plain functions over data.
// A rule that needed fonts or a window would not work here.
QTEST_GUILESS_MAIN(TestHomeRules)
#include "tst_home_rules.moc"
