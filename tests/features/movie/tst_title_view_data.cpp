// The title page's view data: what each viewer sees (signed out, without VIP, with the free 1080p switch, VIP
// or superadmin), which episode range is selected, the visible episodes grouped by session, the progress
// shown only with access while the watch target reads it always, the like and comment labels, and the map the
// layouts read.

#include "features/movie/title_view_data.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;

namespace {

// The viewers differ in sign-in, VIP flags and one feature switch; inputsFor turns each into
// inputs. freeHls is the same account as free, seen while the freeHls switch is on, so those two
// rows differ in that switch alone.
enum class Who { signedOut, free, freeHls, vip, superadmin };

// The kind doubles as the id, so sources of one episode need different kinds to keep their ids
// apart. A duration of 0 stands for an unknown length; episodeRows relies on that.
EpisodeSource source(const QString& kind, double duration, qint64 fps = 24) {
    EpisodeSource s;
    s.id = kind;
    s.kind = kind;
    s.variant = u"sdr"_s;
    s.fps = fps;
    s.durationSec = duration;
    return s;
}

// e1… titled "Tập n", HLS of 23:40; the sessions name consecutive groups of the given sizes.
MovieDetail title(int count, const QList<std::pair<QString, int>>& sessions = {}) {
    MovieDetail detail;
    detail.card.id = u"m1"_s;
    detail.card.alias = u"tien-nghich"_s;
    detail.card.title = u"Tiên Nghịch"_s;
    detail.card.poster = u"https://img.example.vn/p.webp"_s;
    detail.banner = u"https://img.example.vn/b.webp"_s;
    // Above a thousand, so the like label has to shorten it (1,2k), while the 431 comments are
    // printed in full.
    detail.likeCount = 1234;
    detail.commentCount = 431;
    detail.liked = true;
    int session = 0;
    // Episodes still to be placed in the current session. It only steers the loop when sessions
    // are given.
    int left = sessions.isEmpty() ? count : sessions.first().second;
    for (int n = 1; n <= count; ++n) {
        Episode episode;
        episode.id = u"e"_s + QString::number(n);
        episode.title = u"Tập "_s + QString::number(n);
        // 1420 seconds is 23 × 60 + 40, the "23:40" that episodeRows expects.
        episode.sources = {source(u"hls"_s, 1420)};
        // Moves to the next session once the current one is full, skipping groups of size 0. With
        // sizes 40, 50 and 30, episode 41 finds left at 0 and takes the second name with 50 to go.
        // If count exceeds the sum, the surplus stays in the last session, because the index never
        // passes the end.
        if (!sessions.isEmpty()) {
            while (left == 0 && session + 1 < sessions.size()) left = sessions.at(++session).second;
            episode.session = sessions.at(session).first;
            --left;
        }
        detail.episodes.append(episode);
    }
    return detail;
}

// The duration equals that of the sources made by title(), so the position alone decides the
// share: 600 of 1420 seconds is 42%.
ProgressItem watched(const QString& episodeId, qint64 position, bool completed = false, int minute = 0) {
    ProgressItem item;
    item.episodeId = episodeId;
    item.positionSec = position;
    item.durationSec = 1420;
    item.completed = completed;
    item.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC);
    return item;
}

// A baseline that tests change one field at a time. The like, the favourite, the progress and the
// price are filled in for every viewer, even a signed-out one, so whatever is absent from the
// result was held back by buildMovieDetailViewData and not by the input.
MovieDetailInputs inputsFor(Who who, MovieDetail detail = title(3)) {
    MovieDetailInputs inputs;
    inputs.detail = std::move(detail);
    inputs.alias = u"tien-nghich"_s;
    inputs.features.payments = true;
    // The key is inserted for everyone, with false for all but freeHls, so the switch is read by
    // its value and not by its presence.
    inputs.features.all.insert(u"freeHls"_s, who == Who::freeHls);
    if (who != Who::signedOut) {
        auth::SignedIn viewer;
        viewer.user.id = u"u1"_s;
        // VIP and superadmin are never both set. The superadmin row therefore shows that the
        // second flag is enough by itself to count as VIP.
        viewer.vip.isVip = who == Who::vip;
        viewer.vip.isSuperadmin = who == Who::superadmin;
        inputs.viewer = viewer;
    }
    inputs.progress = {{u"e2"_s, watched(u"e2"_s, 600)}};
    inputs.favorite = true;
    inputs.vipPrice = 50000;
    return inputs;
}

// Finds an episode row by id among the visible entries. Session headings carry no id and are
// passed over. An id that is not visible gives an empty map, so an episode outside the selected
// range cannot be looked up here.
QVariantMap entryOf(const QVariantMap& view, const QString& id) {
    for (const QVariant& entry : view.value(u"visibleEntries"_s).toList())
        if (entry.toMap().value(u"id"_s) == id) return entry.toMap();
    return {};
}

}  // namespace

// Lets QtTest keep a Who in its data table for addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Who)

class TestTitleViewData : public QObject {
    Q_OBJECT

private slots:
    void whatEachViewerSees_data() {
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("freeHls");
        QTest::addColumn<bool>("liked");     // the record says liked
        QTest::addColumn<bool>("favorite");  // the provider says so
        // Concerns the view's progress map only. The watch target reads the input progress
        // instead, which is why the row without VIP expects false here and still resumes episode
        // 2.
        QTest::addColumn<bool>("progressShown");
        QTest::addColumn<QString>("vipLabel");
        QTest::addColumn<QString>("target");
        const QString priced = u"Lên VIP từ 50.000 đ/tháng"_s;
        // The inputs hold progress on e2 here too, yet the target is episode 1 and the label has
        // no price.
        QTest::newRow("signed out: nothing of anyone, the first episode")
            << Who::signedOut << false << false << false << false << false << false << u"Lên VIP"_s << u"Xem tập 1"_s;
        QTest::newRow("without VIP: the price, progress hidden, still resumes")
            << Who::free << true << false << false << true << true << false << priced << u"Xem tiếp tập 2"_s;
        // The switch opens the progress without making the viewer VIP, so the price stays in the
        // label.
        QTest::newRow("free 1080p") << Who::freeHls << true << false << true << true << true << true << priced << u"Xem tiếp tập 2"_s;
        QTest::newRow("VIP: no price") << Who::vip << true << true << false << true << true << true << u"Lên VIP"_s << u"Xem tiếp tập 2"_s;
        QTest::newRow("superadmin counts as VIP")
            << Who::superadmin << true << true << false << true << true << true << u"Lên VIP"_s << u"Xem tiếp tập 2"_s;
    }
    void whatEachViewerSees() {
        QFETCH(Who, who);
        const MovieDetailViewData data = buildMovieDetailViewData(inputsFor(who));
        QTEST(data.signedIn, "signedIn");
        QTEST(data.vip, "vip");
        QTEST(data.freeHls, "freeHls");
        QTEST(data.liked, "liked");
        QTEST(data.favorite, "favorite");
        QTEST(!data.progress.isEmpty(), "progressShown");
        QTEST(data.vipLabel, "vipLabel");
        // Stops the test before the optional is dereferenced on the next line.
        QVERIFY(data.watchTarget);
        QTEST(data.watchTarget->label(), "target");

        // The rows show progress exactly when the view's map has it.
        QFETCH(bool, progressShown);
        // e2 is the one episode with progress in the baseline, so its row shows both outcomes: 600
        // / 1420 gives "42%", and hidden progress reads the same as an unwatched episode.
        const QVariantMap row = entryOf(data.toVariant(), u"e2"_s);
        QCOMPARE(row.value(u"hasProgress"_s).toBool(), progressShown);
        QCOMPARE(row.value(u"watchedLabel"_s).toString(), progressShown ? u"42%"_s : u"Chưa"_s);
    }

    // The price of 50000 is still in the inputs; turning payments off is enough to drop it from
    // the label.
    void priceOnlyWithPayments() {
        MovieDetailInputs inputs = inputsFor(Who::free);
        inputs.features.payments = false;
        QCOMPARE(buildMovieDetailViewData(inputs).vipLabel, u"Lên VIP"_s);
    }

    // The 120 episodes make ranges of 50 at positions 0 to 49, 50 to 99 and 100 to 119. So e60, at
    // position 59, lies in range 1 and e110, at position 109, in range 2. The rows walk down the
    // order of precedence: the chosen range, the episode playing here, the watch target, then the
    // first range.
    void selectedRange_data() {
        // Optional because 0 is a real choice; an empty value means that nothing was chosen.
        QTest::addColumn<std::optional<int>>("chosen");
        QTest::addColumn<QString>("playingAlias");
        QTest::addColumn<QString>("playingEpisode");
        QTest::addColumn<QString>("watchedEpisode");  // progress of the viewer; empty: none
        QTest::addColumn<int>("range");
        const QString here = u"tien-nghich"_s;
        QTest::newRow("chosen beats playing") << std::optional(2) << here << u"e60"_s << QString() << 2;
        // A choice outside the list is clamped to the nearest end and not ignored: 7 becomes 2,
        // and -1 in the next row becomes 0.
        QTest::newRow("chosen beyond the ranges") << std::optional(7) << QString() << QString() << QString() << 2;
        QTest::newRow("chosen below 0") << std::optional(-1) << QString() << QString() << QString() << 0;
        QTest::newRow("playing here beats the target") << std::optional<int>() << here << u"e60"_s << u"e110"_s << 1;
        // The alias must match before the playing episode counts. Here e60 would give range 1, but
        // it belongs to another title, so the progress on e110 decides.
        QTest::newRow("playing another title") << std::optional<int>() << u"pham-nhan"_s << u"e60"_s << u"e110"_s << 2;
        QTest::newRow("playing an episode not listed") << std::optional<int>() << here << u"x"_s << u"e110"_s << 2;
        QTest::newRow("the target's range") << std::optional<int>() << QString() << QString() << u"e110"_s << 2;
        QTest::newRow("nothing: the first") << std::optional<int>() << QString() << QString() << QString() << 0;
    }
    void selectedRange() {
        QFETCH(std::optional<int>, chosen);
        QFETCH(QString, playingAlias);
        QFETCH(QString, playingEpisode);
        QFETCH(QString, watchedEpisode);
        MovieDetailInputs inputs = inputsFor(Who::vip, title(120));
        inputs.chosenRange = chosen;
        // Removes the baseline progress on e2, which would otherwise compete with the row's own
        // episode and leave the last row with something to resume.
        inputs.progress.clear();
        if (!watchedEpisode.isEmpty()) inputs.progress.insert(watchedEpisode, watched(watchedEpisode, 60));
        // An empty alias in the row leaves the player unset, which is the case of nothing playing.
        if (!playingAlias.isEmpty()) inputs.player = player::SharedPlayerState{playingAlias, playingEpisode, 1, false};
        const MovieDetailViewData data = buildMovieDetailViewData(inputs);
        QCOMPARE(data.ranges.size(), 3);
        QTEST(data.rangeIndex, "range");
        const QList<IndexedEpisode> visible = data.visibleEpisodes();
        // The end of a range is exclusive: the last one runs from 100 to 120 and shows 20
        // episodes. The index of an entry is its position in the whole list, so the first visible
        // one equals the start.
        QCOMPARE(visible.first().index, data.ranges.at(data.rangeIndex).start);
        QCOMPARE(visible.size(), data.ranges.at(data.rangeIndex).end - data.ranges.at(data.rangeIndex).start);
    }

    void withoutEpisodes() {
        const MovieDetailViewData data = buildMovieDetailViewData(inputsFor(Who::vip, title(0)));
        QVERIFY(data.ranges.isEmpty());
        // The index is 0 even with no range to point at, so code that uses it must check that
        // ranges is not empty first.
        QCOMPARE(data.rangeIndex, 0);
        QVERIFY(!data.watchTarget && !data.latestEpisode);
        const QVariantMap view = data.toVariant();
        QVERIFY(view.value(u"visibleEntries"_s).toList().isEmpty());
        QCOMPARE(view.value(u"hasEpisodes"_s), QVariant(false));
        QVERIFY(view.value(u"watchTarget"_s).isNull());
    }

    // Range 2 (positions 50 to 99) of sessions 1 to 40, 41 to 90 and 91 to 120: a header per session, the
    // first flagged, positions kept from the whole list.
    void visibleEntriesBySession() {
        MovieDetailInputs inputs = inputsFor(Who::vip, title(120, {{u"Phần 1"_s, 40}, {u"Phần 2"_s, 50}, {u"Phần 3"_s, 30}}));
        // Counted from 0, so this is the second range.
        inputs.chosenRange = 1;
        const QVariantList entries = buildMovieDetailViewData(inputs).toVariant().value(u"visibleEntries"_s).toList();
        // 50 episodes and 2 headings.
        QCOMPARE(entries.size(), 52);
        // The whole map is compared, so a heading may carry no further key. The session began at
        // episode 41, in the range before, and is headed again because each range shows its own
        // headings.
        QCOMPARE(entries.at(0).toMap(), (QVariantMap{{u"kind"_s, u"session"_s}, {u"label"_s, u"Phần 2"_s}, {u"first"_s, true}}));
        QCOMPARE(entries.at(1).toMap().value(u"index"_s), QVariant(50));
        QCOMPARE(entries.at(1).toMap().value(u"id"_s), QVariant(u"e51"_s));
        // Entries 1 to 40 are e51 to e90, which puts the next heading at 41 and e91, at position
        // 90, right after it.
        QCOMPARE(entries.at(41).toMap(), (QVariantMap{{u"kind"_s, u"session"_s}, {u"label"_s, u"Phần 3"_s}, {u"first"_s, false}}));
        QCOMPARE(entries.at(42).toMap().value(u"index"_s), QVariant(90));
        QCOMPARE(entries.last().toMap().value(u"id"_s), QVariant(u"e100"_s));

        // Without sessions: episodes only.
        const QVariantList plain = buildMovieDetailViewData(inputsFor(Who::vip)).toVariant().value(u"visibleEntries"_s).toList();
        QCOMPARE(plain.size(), 3);
        QCOMPARE(plain.first().toMap().value(u"kind"_s), QVariant(u"episode"_s));
    }

    void likeAndCommentLabels() {
        MovieDetailInputs inputs = inputsFor(Who::free);
        MovieDetailViewData data = buildMovieDetailViewData(inputs);
        QCOMPARE(data.likeLabel(), u"Thích · 1,2k"_s);
        QCOMPARE(data.commentLabel(), u"Bình luận · 431"_s);

        // The two overrides replace the record's values, liked and 1234. 999 is just below the
        // point where the label shortens.
        inputs.likedOverride = false;
        inputs.likeCountOverride = 999;
        data = buildMovieDetailViewData(inputs);
        QVERIFY(!data.liked);
        QCOMPARE(data.likeLabel(), u"Thích · 999"_s);

        // Signed out never shows a like, whatever the page holds.
        MovieDetailInputs visitor = inputsFor(Who::signedOut);
        visitor.likedOverride = true;
        QVERIFY(!buildMovieDetailViewData(visitor).liked);
    }

    // Builds the view three times from the same inputs, changing the switch and the player in
    // between, so later expectations depend on the earlier edits.
    void episodeRows() {
        MovieDetailInputs inputs = inputsFor(Who::vip);
        // Neither source has a duration, so the clock has nothing to show. Their rates differ, 24
        // and 60, and the row is labelled with the higher one.
        inputs.detail.episodes[0].sources = {source(u"hls"_s, 0), source(u"mkv"_s, 0, 60)};
        inputs.detail.episodes[0].sources[1].sizeBytes = 1200000000;
        // Without sources the row has no source lines and offers no download, while the title as a
        // whole still does through its other episodes.
        inputs.detail.episodes[2].sources.clear();
        inputs.player = player::SharedPlayerState{u"tien-nghich"_s, u"e2"_s, 1, false};
        // Added beside the baseline progress on e2, so both rows have some.
        inputs.progress.insert(u"e1"_s, watched(u"e1"_s, 1420, true));

        MovieDetailViewData data = buildMovieDetailViewData(inputs);
        QVariantMap view = data.toVariant();
        const QVariantMap first = entryOf(view, u"e1"_s);
        QCOMPARE(first.value(u"clock"_s), QVariant(u"—"_s));  // no duration known
        QCOMPARE(first.value(u"fpsLabel"_s), QVariant(u"60 FPS"_s));
        QCOMPARE(first.value(u"sourceLines"_s).toStringList().size(), 2);
        QCOMPARE(first.value(u"progressCompleted"_s), QVariant(true));
        QCOMPARE(first.value(u"progressFraction"_s).toDouble(), 1.0);
        QCOMPARE(first.value(u"watchedLabel"_s), QVariant(u"Xong"_s));
        // Two separate answers: whether the episode has something to download, and whether the
        // button is shown, which also needs the offline switch. Turning that on further down
        // changes only the switch, and showDownload becomes true.
        QCOMPARE(first.value(u"canOfferDownload"_s), QVariant(true));
        QCOMPARE(first.value(u"showDownload"_s), QVariant(false));  // offline off
        const QVariantMap second = entryOf(view, u"e2"_s);
        QCOMPARE(second.value(u"clock"_s), QVariant(u"23:40"_s));
        QCOMPARE(second.value(u"playing"_s), QVariant(true));
        // The title is "Tập 2"; the inline form starts in lower case so that it can stand inside a
        // sentence.
        QCOMPARE(second.value(u"inlineTitle"_s), QVariant(u"tập 2"_s));
        QCOMPARE(entryOf(view, u"e3"_s).value(u"sourceLines"_s).toStringList(), QStringList());
        QCOMPARE(entryOf(view, u"e3"_s).value(u"canOfferDownload"_s), QVariant(false));
        QCOMPARE(view.value(u"playerSlot"_s), QVariant(u"frame"_s));
        QCOMPARE(view.value(u"playingEpisodeId"_s), QVariant(u"e2"_s));
        QCOMPARE(view.value(u"canOfferAnyDownload"_s), QVariant(true));

        inputs.features.offline = true;
        // The player is still on this title, so the page keeps a slot for it, but "black" instead
        // of "frame".
        inputs.player->fullscreen = true;
        view = buildMovieDetailViewData(inputs).toVariant();
        QCOMPARE(entryOf(view, u"e1"_s).value(u"showDownload"_s), QVariant(true));
        QCOMPARE(view.value(u"playerSlot"_s), QVariant(u"black"_s));

        // Only the alias changes; the player stays on e2 and in fullscreen. The slot and the
        // playing id become empty and the e2 row stops playing, so an equal episode id is not
        // enough without the title.
        inputs.player->alias = u"pham-nhan"_s;
        view = buildMovieDetailViewData(inputs).toVariant();
        QCOMPARE(view.value(u"playerSlot"_s), QVariant(QString()));
        QCOMPARE(view.value(u"playingEpisodeId"_s), QVariant(QString()));
        QCOMPARE(entryOf(view, u"e2"_s).value(u"playing"_s), QVariant(false));
    }

    // The keys the layouts read, and the title's own texts.
    void mapForTheLayouts() {
        MovieDetailInputs inputs = inputsFor(Who::free);
        // The first address is the poster's with spaces around it. Trimmed, it is a duplicate and
        // is dropped, which leaves three images: poster, banner and g1.
        inputs.detail.gallery = {u" https://img.example.vn/p.webp "_s, u"https://img.example.vn/g1.webp"_s};
        inputs.detail.story = MovieStoryRef{u"tien-nghich"_s};
        inputs.canPop = true;
        const QVariantMap view = buildMovieDetailViewData(inputs).toVariant();
        const QStringList keys{u"movieId"_s, u"alias"_s, u"title"_s, u"poster"_s, u"banner"_s, u"description"_s, u"tags"_s,
                               u"liked"_s, u"likeCount"_s, u"likeBusy"_s, u"likeLabel"_s, u"favorite"_s, u"favoriteBusy"_s,
                               u"signedIn"_s, u"vip"_s, u"freeHls"_s, u"paymentsEnabled"_s, u"offlineEnabled"_s,
                               u"commentsEnabled"_s, u"vipLabel"_s, u"watchTarget"_s, u"latestEpisode"_s, u"ranges"_s,
                               u"rangeIndex"_s, u"images"_s, u"posterImageIndex"_s, u"bannerImageIndex"_s, u"hasEpisodes"_s,
                               u"episodeCountLabel"_s, u"canOfferAnyDownload"_s, u"commentLabel"_s, u"visibleEntries"_s,
                               u"canPop"_s, u"hasStory"_s, u"playerSlot"_s, u"playingEpisodeId"_s, u"tvTags"_s, u"tvHint"_s};
        // QVariantMap returns its keys in sorted order, so the list is sorted to match. The
        // comparison is exact: a key added to or removed from toVariant must be changed here as
        // well.
        QStringList sortedKeys = keys;
        sortedKeys.sort();
        QCOMPARE(view.keys(), sortedKeys);

        // The target still resumes e2 for this viewer without VIP. Its index counts from 0, while
        // the label uses the episode's number.
        QCOMPARE(view.value(u"watchTarget"_s).toMap(),
                 (QVariantMap{{u"episodeId"_s, u"e2"_s}, {u"index"_s, 1}, {u"kind"_s, u"resume"_s}, {u"label"_s, u"Xem tiếp tập 2"_s}}));
        QCOMPARE(view.value(u"latestEpisode"_s).toMap(),
                 (QVariantMap{{u"episodeId"_s, u"e3"_s}, {u"index"_s, 2}, {u"label"_s, u"Xem tập mới nhất · Tập 3"_s}}));
        const QVariantList images = view.value(u"images"_s).toList();
        QCOMPARE(images.size(), 3);
        QCOMPARE(images.at(1).toMap(), (QVariantMap{{u"url"_s, u"https://img.example.vn/b.webp"_s}, {u"kind"_s, u"banner"_s}}));
        QCOMPARE(view.value(u"bannerImageIndex"_s), QVariant(1));
        QCOMPARE(view.value(u"episodeCountLabel"_s), QVariant(u"3 tập"_s));
        // The TV page: the count closes its tag line, and a viewer without VIP reads why play asks.
        QCOMPARE(view.value(u"tvTags"_s).toList().last().toMap(), (QVariantMap{{u"text"_s, u"3 tập"_s}, {u"accent"_s, false}}));
        QCOMPARE(view.value(u"tvHint"_s), QVariant(u"Cần VIP để xem và tải phim"_s));
        QCOMPARE(view.value(u"hasStory"_s), QVariant(true));
        QCOMPARE(view.value(u"canPop"_s), QVariant(true));
        QCOMPARE(view.value(u"commentLabel"_s), QVariant(u"Bình luận · 431"_s));
        // Three episodes fit in one range, and the list still holds that single range.
        QVERIFY(view.value(u"ranges"_s).toList().size() == 1);
    }
};

// Runs without an application object, so building the view data must not come to need an event
// loop or a window. The include below brings in the moc output, which a Q_OBJECT class defined in
// a source file requires.
QTEST_APPLESS_MAIN(TestTitleViewData)
#include "tst_title_view_data.moc"
