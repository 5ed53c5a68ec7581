// The title's download handler over the stand-in, in windows of each layout: the account's gate first
// (signed out to sign-in with the page to come back to, no VIP to the invite), then the road: the
// external-player sheet for one episode on the desktop; for several, a question with their count, size and the
// free space, then plain MKV files strictly one after another in a panel that can stop them, never more than
// the free space holds beside its reserve; the sheet for a lone HLS-only episode on the phone and the confirm
// flow otherwise; the TV's message for an episode without a file and what the TV does after its dialog.
// Beside it the download states the title shows, from the offline records.

#include "download_handler_stand.h"
#include "features/movie/plain_batch.h"

#include <QtCore/QJsonArray>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using offline::OfflineItem;
using offline::OfflineStatus;
using tavirelo::test::DevServer;
using tavirelo::test::episodeWith;
using tavirelo::test::waitForTask;
using Stand = tavirelo::test::DownloadHandlerStand;

// QTest::addColumn and QFETCH carry values through QMetaType, so the types used as data columns
// are declared to it here. The macro specialises a template of Qt's and has to stand at global
// scope, outside the namespace below.
Q_DECLARE_METATYPE(tavirelo::movie::TvDownloadStep)
Q_DECLARE_METATYPE(tavirelo::movie::TvDownloadOutcome)
Q_DECLARE_METATYPE(tavirelo::movie::PlainBatchEnd)

namespace {

// The default owner in record(): a row that names no owner belongs to the account the states are
// asked for.
const QString kUser = test::kHandlerUser;
// A 64-bit unit, since sums such as 6 * kGiB do not fit in 32 bits. The expected texts print it as
// GB: 3 * kGiB reads "3,00 GB".
constexpr qint64 kGiB = qint64(1) << 30;

// An offline record reduced to what the state lookup is tested on. An empty owner leaves "userId"
// out of the meta altogether instead of storing an empty value, which is how the rows without an
// owner are made.
OfflineItem record(const QString& movieId, const QString& episodeId, OfflineStatus status, qint64 done, qint64 size,
                   const QString& owner = kUser) {
    OfflineItem item;
    item.episodeId = episodeId;
    item.sourceId = u"1080p"_s;
    item.status = status;
    item.downloadedBytes = done;
    item.sizeBytes = size;
    item.meta.insert(u"movieId"_s, movieId);
    if (!owner.isEmpty()) item.meta.insert(u"userId"_s, owner);
    return item;
}

// The stand-in's episodes "Tập 1"… of those sizes (0: not given), each with one MKV source.
QList<Episode> episodesOf(const QList<qint64>& sizes) {
    QList<Episode> episodes;
    // Ids and names count from 1 while the list counts from 0, so sizes.at(0) belongs to "Tập 1".
    for (int i = 0; i < sizes.size(); ++i)
        episodes.append(episodeWith(test::standEpisodeId(i + 1), u"Tập %1"_s.arg(i + 1), {u"mkv"_s}, sizes.at(i)));
    return episodes;
}

// The ids episodesOf() gives its first two episodes; the batch tests look up the state of a plain
// download by them.
const QString kFirst = test::standEpisodeId(1);
const QString kSecond = test::standEpisodeId(2);

}  // namespace

// Some slots check pure functions from tables; the others build a Stand of their own, so no
// window, account or disk answer passes from one case to the next. Where the handler waits for a
// dialog or a sheet, the test keeps its task in "downloading", answers first and waits for the
// task afterwards: waiting first would block on an answer nobody gives.
class TestTitleDownloadHandler : public QObject {
    Q_OBJECT

private slots:
    // Several records may exist for one episode, and the title shows one state for it. The rows
    // fix which record wins, how its percentage is bounded and whose records count.
    void downloadStates_data() {
        QTest::addColumn<QList<OfflineItem>>("records");
        QTest::addColumn<QString>("userId");  // empty: no account
        QTest::addColumn<QString>("label");   // of episode e1; empty: no state
        // The completed record comes second and still wins, so rank goes before order. With the
        // next row this means a record replaces an earlier one only when its rank is strictly
        // higher.
        QTest::newRow("paused beside completed") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::paused, 40, 100),
                                                                       record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 100, 100)}
                                                 << kUser << u"Đã tải"_s;
        // Progress does not break a tie: the later record has 90 of 100 bytes, yet the earlier
        // one's 40 % is shown.
        QTest::newRow("equal ranks keep the first") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::paused, 40, 100),
                                                                          record(u"m1"_s, u"e1"_s, OfflineStatus::paused, 90, 100)}
                                                    << kUser << u"Tạm dừng 40%"_s;
        // A size of 0 means unknown. With 500 bytes done there is nothing to divide by, so the
        // label stays at 0 %.
        QTest::newRow("downloading without a size")
            << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::downloading, 500, 0)} << kUser << u"Đang tải 0%"_s;
        // 150 of 100 bytes would be 150 %; the label is held at 100 %.
        QTest::newRow("more than the size") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::downloading, 150, 100)}
                                            << kUser << u"Đang tải 100%"_s;
        QTest::newRow("queued") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::queued, 0, 0)} << kUser
                                << u"Chờ tải"_s;
        QTest::newRow("failed gives no state, nor beats another")
            << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::failed, 0, 100)} << kUser << QString();
        QTest::newRow("another account's") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, u"u2"_s)}
                                           << kUser << QString();
        // The last argument empties the owner, so the record has no "userId"; it is not credited
        // to whoever is signed in.
        QTest::newRow("without an owner") << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, {})}
                                          << kUser << QString();
        // An absent owner read as an empty string would equal the empty account id. The second
        // record guards against that match: without an account no record counts, owned or not.
        QTest::newRow("no account, nobody's records")
            << QList<OfflineItem>{record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, u"u2"_s),
                                  record(u"m1"_s, u"e1"_s, OfflineStatus::completed, 1, 1, {})}
            << QString() << QString();
        // The episode id is the same as the one looked up, so the movie id alone has to keep this
        // record out.
        QTest::newRow("another title") << QList<OfflineItem>{record(u"m2"_s, u"e1"_s, OfflineStatus::completed, 1, 1)} << kUser
                                       << QString();
    }
    void downloadStates() {
        QFETCH(QList<OfflineItem>, records);
        QFETCH(QString, userId);
        QFETCH(QString, label);
        const EpisodeDownloadStates states = episodeDownloadStates(records, u"m1"_s, userId);
        // The fallback "?" separates a state that has no label from no state at all, which gives
        // an empty string. Without it a row expecting no state would also pass for a state lacking
        // its label.
        QCOMPARE(states.contains(u"e1"_s) ? states[u"e1"_s].label().value_or(u"?"_s) : QString(), label);
    }

    // The TV needs a source that is a file. HLS alone yields nothing; once an MKV is appended
    // behind it, that one is chosen although it is not first in the list.
    void tvSourceNeedsAFile() {
        Episode episode = episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s});
        QVERIFY(!tvDownloadSourceOf(episode, player::defaultDisplayCaps));
        // A second episode with the same id is built just to borrow its source, whose id "e1-mkv"
        // joins the episode's id and the kind.
        episode.sources.append(episodeWith(u"e1"_s, u"Tập 1"_s, {u"mkv"_s}).sources);
        // The picture size is set by hand because the chosen pair's first part, the text for the
        // viewer, has to name it: 3840 × 2160 shows as "4K".
        episode.sources.last().video = VideoInfo{.width = 3840, .height = 2160, .range = u"hdr10"_s};
        const auto chosen = tvDownloadSourceOf(episode, player::defaultDisplayCaps);
        QVERIFY(chosen);
        QCOMPARE(chosen->second.id, u"e1-mkv"_s);
        QVERIFY2(chosen->first.contains(u"4K"_s), qPrintable(chosen->first));
    }

    // Without an account the task ends by itself after the redirect, so it can be waited for
    // directly. The "from" value is the title's path /phim/dau-pha, percent-encoded.
    void signedOutGoesToSignIn() {
        Stand stand(1000);
        waitForTask(stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"mkv"_s})}));
        QCOMPARE(stand.router.location(), u"/dang-nhap?from=%2Fphim%2Fdau-pha"_s);
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
    }

    // The account's gate comes before the choice of layout: an HLS-only episode, which opens the
    // sheet for a VIP at both widths' layouts or leads elsewhere, must reach neither here.
    void noVipGetsTheInvite_data() {
        QTest::addColumn<double>("width");
        QTest::newRow("desktop, the sheet is not opened") << 1000.0;
        QTest::newRow("phone") << 400.0;
    }
    void noVipGetsTheInvite() {
        QFETCH(double, width);
        Stand stand(width);
        stand.signIn(false);
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s})});
        QTRY_VERIFY(stand.showsText(u"Cần VIP để tải phim"_s));
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
        // The handler's task is still waiting on the invite; dismissing it lets the task end, and
        // the viewer stays on the title page.
        stand.cancelDialog();
        waitForTask(std::move(downloading));
        QCOMPARE(stand.router.location(), u"/phim/dau-pha"_s);
    }

    // Two roads to the same sheet: on the desktop an episode with a file takes it, on the phone
    // one that has HLS only. A phone episode with a file goes to the confirm flow instead, as
    // phoneFileGoesToTheConfirmFlow() shows.
    void oneEpisodeOpensTheSheet_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("desktop, a file") << 1000.0 << QStringList{u"mkv"_s};
        QTest::newRow("phone, HLS only") << 400.0 << QStringList{u"hls"_s};
    }
    void oneEpisodeOpensTheSheet() {
        QFETCH(double, width);
        QFETCH(QStringList, kinds);
        Stand stand(width);
        stand.signIn(true);
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 12"_s, kinds)});
        QTRY_VERIFY(stand.shows(u"external-player-sheet"_s));
        // The episode's name is written in two ways: lower-cased after a middle dot in the
        // heading, unchanged after a hyphen in the title meant for the file.
        QCOMPARE(stand.view->findShown(u"external-player-sheet"_s)->property("headingText").toString(), u"Đấu Phá · tập 12"_s);
        QCOMPARE(stand.view->findShown(u"external-player-sheet"_s)->property("fileTitle").toString(), u"Đấu Phá - Tập 12"_s);
        stand.closeSheet();
        waitForTask(std::move(downloading));  // returns once the sheet has closed
        QTRY_VERIFY(!stand.shows(u"external-player-sheet"_s));
    }

    // The second starts only once the first has ended: while the first's file is held back, nothing of the
    // second is asked for; the first's end (a cancel from elsewhere, as the sheet's "Dừng") starts it.
    void severalEpisodesOneAfterAnother() {
        Stand stand(1000);
        stand.signIn(true);
        stand.stand.server.admin("POST", u"/__admin/external"_s, {{"mode", "mkv"}, {"states", QJsonArray()}});
        // One stall, for the first media request alone. It keeps episode 1 downloading at 0 % for
        // as long as the checks below need, while episode 2's file is served normally later.
        stand.stand.server.addFault({{"path", "/media/*"}, {"kind", "stall"}, {"times", 1}});
        // The first episode has no MKV source, only HLS, and is still part of the batch of plain
        // MKV files.
        auto downloading = stand.download({episodeWith(kFirst, u"Tập 1"_s, {u"hls"_s}), episodeWith(kSecond, u"Tập 2"_s, {u"mkv"_s})});
        stand.confirmDialog();
        QTRY_VERIFY(stand.showsText(u"Đang tải 2 tập về dạng .mkv, lần lượt từng tập"_s));
        // A download has no state until it starts, so the condition tests for one before reading
        // its status; QTRY_VERIFY evaluates it again and again from the beginning.
        QTRY_VERIFY(stand.plain().state(kFirst) &&
                    stand.plain().state(kFirst)->status == external::PlainDownloadStatus::downloading);
        QCOMPARE(stand.textOf(u"plain-batch-line"_s), u"Tập 1/2 · Tập 1 · 0%"_s);
        // One play request and no state for the second episode: its address is not fetched ahead
        // while the first is running.
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 1);
        QVERIFY(!stand.plain().state(kSecond));
        // This cancels the single download, not the batch, so the batch goes on to the next
        // episode. The panel's stop button, used in batchStops(), ends the whole run.
        stand.plain().cancel(kFirst);
        waitForTask(std::move(downloading));
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
        QVERIFY(!stand.shows(u"plain-batch-panel"_s));
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 2);
        // With two requests counted, the last body shows that the second was for episode 2 and not
        // a repeat for the cancelled one.
        QCOMPARE(stand.stand.server.lastRequestBody(u"/api/v1/play"_s, "POST").value("episodeId").toString(), kSecond);
        QCOMPARE(stand.plain().state(kFirst)->status, external::PlainDownloadStatus::cancelled);
        QCOMPARE(stand.plain().state(kSecond)->status, external::PlainDownloadStatus::done);
        // The message shows the folder in the platform's notation, so the expected text has to
        // convert the separators as well.
        const QString folder = QDir::toNativeSeparators(stand.plainFolder());
        // The cancelled episode counts as one that could not be downloaded: 1 saved of 2 leaves 1.
        QTRY_VERIFY(stand.showsText(u"Đã lưu 1/2 tập vào thư mục "_s + folder + u". 1 tập không tải được."_s));
    }

    // The number that fits is the longest run from the first episode whose sizes plus a 1 GiB
    // reserve stay within the free space. For 1,120 episodes of 2.7 GiB against 100 GiB, 99 GiB
    // are usable: 36 take 97.2 and fit, 37 would take 99.9 and do not, though they would without
    // the reserve.
    void plannedBatches_data() {
        QTest::addColumn<QList<qint64>>("sizes");  // 0: not given
        QTest::addColumn<qint64>("freeBytes");     // -1: cannot be read
        QTest::addColumn<int>("fitting");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The sentence ends each message that offers a download; the row where nothing fits goes
        // without it.
        const QString run = u" Các tập được tải lần lượt từng tập, bấm \"Dừng\" để ngừng."_s;
        QTest::newRow("all fit") << QList<qint64>{kGiB, kGiB, kGiB} << 10 * kGiB << 3 << u"Tải 3 tập về máy?"_s
                                 << u"Tổng dung lượng khoảng 3,00 GB. Ổ chứa thư mục F còn trống 10,00 GB."_s + run;
        // The total equals the free space, but the reserve leaves 5 GiB: two episodes take 4, a
        // third would make 6.
        QTest::newRow("the reserve stays free") << QList<qint64>{2 * kGiB, 2 * kGiB, 2 * kGiB} << 6 * kGiB << 2
                                                << u"Tải 3 tập về máy?"_s
                                                << u"Tổng dung lượng khoảng 6,00 GB. Ổ chứa thư mục F còn trống 6,00 GB. "
                                                   u"Chỉ đủ chỗ cho 2 tập đầu khi chừa lại 1,00 GB trống; các tập sau sẽ "
                                                   u"không được tải."_s + run;
        // 5 GiB and the 1 GiB reserve use up the 6 GiB exactly. Equality still fits, and the
        // message has no shortage sentence.
        QTest::newRow("exactly the reserve left") << QList<qint64>{5 * kGiB} << 6 * kGiB << 1 << u"Tải 1 tập về máy?"_s
                                                  << u"Tổng dung lượng khoảng 5,00 GB. Ổ chứa thư mục F còn trống 6,00 GB."_s + run;
        // The walk's title: 1,120 episodes of about 2.7 GB against 100 GB free.
        QTest::newRow("a thousand episodes") << QList<qint64>(1120, qint64(2.7 * kGiB)) << 100 * kGiB << 36
                                             << u"Tải 1120 tập về máy?"_s
                                             << u"Tổng dung lượng khoảng 3024,00 GB. Ổ chứa thư mục F còn trống 100,00 GB. "
                                                u"Chỉ đủ chỗ cho 36 tập đầu khi chừa lại 1,00 GB trống; các tập sau sẽ không "
                                                u"được tải."_s + run;
        // The first episode needs 2 + 1 = 3 GiB and 2.5 are free. The second, with 1 + 1 = 2,
        // would fit, yet the result is 0: episodes are taken in order and a large one is not
        // skipped for a smaller one behind it.
        QTest::newRow("none fits") << QList<qint64>{2 * kGiB, kGiB} << kGiB * 5 / 2 << 0 << u"Không đủ chỗ trống"_s
                                   << u"Tổng dung lượng khoảng 3,00 GB. Ổ chứa thư mục F còn trống 2,50 GB. Không đủ chỗ cho "
                                      u"tập đầu tiên khi chừa lại 1,00 GB trống. Dọn bớt ổ đĩa rồi thử lại."_s;
        // An episode without a size counts as 3 GiB, so two make 6. Of the 5 GiB free, 4 are
        // usable, enough for one.
        QTest::newRow("unknown sizes count as typical ones")
            << QList<qint64>{0, 0} << 5 * kGiB << 1 << u"Tải 2 tập về máy?"_s
            << u"Tổng dung lượng khoảng 6,00 GB (2 tập chưa rõ dung lượng, tính 3,00 GB mỗi tập). Ổ chứa thư mục F còn "
               u"trống 5,00 GB. Chỉ đủ chỗ cho 1 tập đầu khi chừa lại 1,00 GB trống; các tập sau sẽ không được tải."_s + run;
        // When the free space cannot be read nothing is held back: both episodes count as fitting.
        // The total is 1 GiB given plus 3 GiB assumed.
        QTest::newRow("unknown free space") << QList<qint64>{kGiB, 0} << qint64(-1) << 2 << u"Tải 2 tập về máy?"_s
                                            << u"Tổng dung lượng khoảng 4,00 GB (1 tập chưa rõ dung lượng, tính 3,00 GB mỗi "
                                               u"tập). Không đọc được chỗ trống của thư mục F."_s + run;
    }
    void plannedBatches() {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, freeBytes);
        QFETCH(int, fitting);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The table's -1 becomes an empty optional, the form in which the planner is told that the
        // space is unknown.
        const PlainBatchPlan plan = planPlainBatch(episodesOf(sizes), freeBytes < 0 ? std::nullopt : std::optional(freeBytes), u"F"_s);
        QCOMPARE(plan.fitting, fitting);
        QCOMPARE(plan.title, title);
        QCOMPARE(plan.message, message);
        // The button counts what will be downloaded while the title counts what was asked for: 3
        // in the title can go with 2 on the button. With nothing fitting the label is empty, as
        // there is nothing to confirm.
        QCOMPARE(plan.confirmLabel, fitting == 0 ? QString() : u"Tải %1 tập"_s.arg(fitting));
    }

    // A finished batch has two texts, one for all saved and one that also counts the failures; a
    // batch cut short tells its reason and the saved share, without calling the rest failed.
    void batchEndTexts_data() {
        QTest::addColumn<PlainBatchEnd>("end");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("text");
        QTest::newRow("all saved") << PlainBatchEnd::finished << 3 << u"Đã tải xong 3 tập vào thư mục F."_s;
        QTest::newRow("some failed") << PlainBatchEnd::finished << 1 << u"Đã lưu 1/3 tập vào thư mục F. 2 tập không tải được."_s;
        QTest::newRow("stopped") << PlainBatchEnd::stopped << 0 << u"Đã dừng tải. Đã lưu 0/3 tập vào thư mục F."_s;
        QTest::newRow("out of space") << PlainBatchEnd::outOfSpace << 2
                                      << u"Ổ đĩa sắp hết chỗ trống nên đã dừng tải. Đã lưu 2/3 tập vào thư mục F."_s;
    }
    void batchEndTexts() {
        QFETCH(PlainBatchEnd, end);
        QFETCH(int, saved);
        QFETCH(QString, text);
        // The total is 3 in each row, so 1 saved means 2 that could not be downloaded.
        QCOMPARE(plainBatchEndText(end, saved, 3, u"F"_s), text);
    }

    // The question tells the count, the size and the free space of the folder's drive; "Hủy" starts nothing.
    void batchAsksFirst() {
        Stand stand(1000);
        stand.signIn(true);
        // One answer is enough, as the test cancels at the question, before any episode would read
        // the space again. 4 GiB and the reserve are far below 20, so the message has no shortage
        // sentence.
        stand.disk->answers = {20 * kGiB};
        auto downloading = stand.download(episodesOf({2 * kGiB, 2 * kGiB}));
        QTRY_VERIFY(stand.showsText(u"Tải 2 tập về máy?"_s));
        QVERIFY(stand.showsText(u"Tổng dung lượng khoảng 4,00 GB. Ổ chứa thư mục "_s + QDir::toNativeSeparators(stand.plainFolder()) +
                                u" còn trống 20,00 GB. Các tập được tải lần lượt từng tập, bấm \"Dừng\" để ngừng."_s));
        stand.cancelDialog();
        waitForTask(std::move(downloading));
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 0);
        QVERIFY(!stand.shows(u"plain-batch-panel"_s));
    }

    void batchWithoutRoomStartsNothing() {
        Stand stand(1000);
        stand.signIn(true);
        // Half a GiB is less than the reserve itself, so no episode could fit, whatever its size;
        // the sizes here are unknown.
        stand.disk->answers = {kGiB / 2};
        auto downloading = stand.download(episodesOf({0, 0}));
        QTRY_VERIFY(stand.showsText(u"Không đủ chỗ trống"_s));
        // This is a notice with its own button, not the question with confirm and cancel; the task
        // waits until it is closed.
        stand.pressDialog(u"win-notice-ok"_s);
        waitForTask(std::move(downloading));
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 0);
    }

    // "Dừng" cancels the running episode and starts no other.
    void batchStops() {
        Stand stand(1000);
        stand.signIn(true);
        stand.stand.server.admin("POST", u"/__admin/external"_s, {{"mode", "mkv"}, {"states", QJsonArray()}});
        // The stalled file keeps the first episode running, so the stop is sure to come in the
        // middle of a download.
        stand.stand.server.addFault({{"path", "/media/*"}, {"kind", "stall"}, {"times", 1}});
        auto downloading = stand.download(episodesOf({kGiB, kGiB, kGiB}));
        stand.confirmDialog();
        QTRY_VERIFY(stand.plain().state(kFirst) &&
                    stand.plain().state(kFirst)->status == external::PlainDownloadStatus::downloading);
        // The click goes through the panel: the running download must end as cancelled, and the
        // second episode must have no state at all, which shows it was not started and then
        // cancelled.
        stand.view->click(u"plain-batch-stop"_s);
        waitForTask(std::move(downloading));
        QCOMPARE(stand.plain().state(kFirst)->status, external::PlainDownloadStatus::cancelled);
        QVERIFY(!stand.plain().state(kSecond));
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 1);
        QVERIFY(!stand.shows(u"plain-batch-panel"_s));
        QTRY_VERIFY(stand.showsText(u"Đã dừng tải. Đã lưu 0/3 tập vào thư mục "_s + QDir::toNativeSeparators(stand.plainFolder()) + u"."_s));
    }

    // The free space is read again before each episode: what no longer fits never starts.
    void batchEndsWhenTheSpaceRunsOut() {
        // The space is ample at the question and short later, as when something else fills the
        // drive during the batch.
        Stand stand(1000);
        stand.signIn(true);
        stand.stand.server.admin("POST", u"/__admin/external"_s, {{"mode", "mkv"}, {"states", QJsonArray()}});
        // Both episodes are accepted at the question, needing 2 + 1 = 3 of 20 GiB. Before episode
        // 2 the check is 1 + 1 = 2 against 1.5 GiB, so the batch ends there although the file
        // alone would fit.
        stand.disk->answers = {20 * kGiB, 20 * kGiB, kGiB + kGiB / 2};  // the question, episode 1, episode 2
        auto downloading = stand.download(episodesOf({kGiB, kGiB}));
        stand.confirmDialog();
        waitForTask(std::move(downloading));
        QCOMPARE(stand.plain().state(kFirst)->status, external::PlainDownloadStatus::done);
        QVERIFY(!stand.plain().state(kSecond));
        QCOMPARE(stand.stand.server.requestCount(u"/api/v1/play"_s, "POST"), 1);
        QTRY_VERIFY(stand.showsText(u"Ổ đĩa sắp hết chỗ trống nên đã dừng tải. Đã lưu 1/2 tập vào thư mục "_s +
                                    QDir::toNativeSeparators(stand.plainFolder()) + u"."_s));
    }

    // The same width as the phone row of oneEpisodeOpensTheSheet(); having a file is what leads
    // here instead of to the sheet.
    void phoneFileGoesToTheConfirmFlow() {
        Stand stand(400);
        stand.signIn(true);
        auto downloading = stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"mkv"_s})});
        // The stand's configuration leaves offline downloads off: the confirm flow says so.
        QTRY_VERIFY(stand.showsText(u"Tải offline đang tạm tắt"_s));
        QVERIFY(!stand.shows(u"external-player-sheet"_s));
        stand.cancelDialog();
        waitForTask(std::move(downloading));
    }

    // The window is wide enough for a desktop, so it is the device kind that selects the TV's
    // road. No dialog opens: the task ends by itself and leaves a message.
    void tvWithoutAFile() {
        Stand stand(1280, layout::DeviceKind::tv);
        stand.signIn(true);
        waitForTask(stand.download({episodeWith(u"e1"_s, u"Tập 1"_s, {u"hls"_s})}));
        QTRY_VERIFY(stand.showsText(u"Tập này chưa có bản tải về được"_s));
    }

    // A step holds a toast, a page to push, or neither when the viewer cancelled; no row has both.
    void tvOutcomes_data() {
        QTest::addColumn<TvDownloadOutcome>("outcome");
        QTest::addColumn<TvDownloadStep>("step");
        QTest::newRow("queued") << TvDownloadOutcome::queued << TvDownloadStep{.toast = u"Đã thêm Tập 7 vào hàng đợi tải"_s};
        // The watch page's address is put together from the title's alias and the episode's id,
        // which tvOutcomes() sets to "dau-pha" and "e7".
        QTest::newRow("watch online") << TvDownloadOutcome::watchOnline << TvDownloadStep{.push = u"/xem?phim=dau-pha&tap=e7"_s};
        QTest::newRow("cancelled") << TvDownloadOutcome::cancelled << TvDownloadStep{};
        QTest::newRow("needs sign-in") << TvDownloadOutcome::needsSignIn << TvDownloadStep{.push = u"/dang-nhap"_s};
        QTest::newRow("needs VIP") << TvDownloadOutcome::needsVip << TvDownloadStep{.push = u"/mua-vip?from=movie"_s};
        QTest::newRow("unavailable") << TvDownloadOutcome::unavailable
                                     << TvDownloadStep{.toast = u"Tải offline đang tạm tắt hoặc tập này không tải được"_s};
        QTest::newRow("already downloaded") << TvDownloadOutcome::alreadyDownloaded
                                            << TvDownloadStep{.toast = u"Tập này đã có trong mục Đã tải"_s};
    }
    void tvOutcomes() {
        QFETCH(TvDownloadOutcome, outcome);
        QFETCH(TvDownloadStep, step);
        MovieDetail detail;
        detail.card.alias = u"dau-pha"_s;
        const TvDownloadStep made = tvDownloadStep(outcome, detail, episodeWith(u"e7"_s, u"Tập 7"_s, {u"mkv"_s}));
        // Both fields are compared in every row, so a step that should only show a toast also
        // fails if it pushes a page, and the other way round.
        QCOMPARE(made.toast, step.toast);
        QCOMPARE(made.push, step.push);
    }

    // Nobody is signed in here, yet the page stays: an empty list ends the handler before the
    // account's gate, which would have gone to sign-in.
    void nothingToDownload() {
        Stand stand(1000);
        waitForTask(stand.download({}));
        QCOMPARE(stand.router.location(), u"/phim/dau-pha"_s);
    }
};

// The stands open real windows, so the test needs the GUI application this macro creates. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTitleDownloadHandler)
#include "tst_title_download_handler.moc"
