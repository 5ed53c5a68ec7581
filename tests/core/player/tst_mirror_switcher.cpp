// The mirror rules without a session: which mirror an address lies on, moving addresses and requests,
// when stalls, waits and full servers switch, the manual target, and the stall window.

#include "core/player/mirror_switcher.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;

namespace {

// This base is a plain text prefix of the next one, so comparing only the beginning of an address
// would give the addresses of hcm to hn as well.
const PlayMirror hn{QStringLiteral("hn"), QStringLiteral("Hà Nội"), QStringLiteral("https://a.example/a")};
const PlayMirror hcm{QStringLiteral("hcm"), QStringLiteral("TP.HCM"), QStringLiteral("https://a.example/ab")};
const PlayMirror dn{QStringLiteral("dn"), QStringLiteral("Đà Nẵng"), QStringLiteral("https://b.example")};
// The order matters: the expected targets below are the next mirror in this list, wrapping at its
// end.
const QList<PlayMirror> three{hn, hcm, dn};

constexpr qint64 minute = 60'000;

}  // namespace

class TestMirrorSwitcher : public QObject {
    Q_OBJECT

private slots:
    void theLongestBaseOwnsAnAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("owner");  // empty: none
        // The base of hn matches the first characters too, but what follows it is b. A base has to
        // end where the address does, or be followed by a slash, a query or a fragment.
        QTest::newRow("under /ab/ is the longer base's") << "https://a.example/ab/hls/master.m3u8" << "hcm";
        QTest::newRow("under /a/") << "https://a.example/a/hls/master.m3u8" << "hn";
        // The same rule without a longer base to step in: the address goes to no mirror instead of
        // to hn.
        QTest::newRow("under /ax/ is nobody's") << "https://a.example/ax/hls/master.m3u8" << "";
        QTest::newRow("the base itself") << "https://a.example/ab" << "hcm";
        QTest::newRow("a query right after the base") << "https://a.example/a?x=1" << "hn";
        QTest::newRow("a fragment right after the base") << "https://b.example#t" << "dn";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("a local file") << "/tmp/tavirelo-sub/sub-1-2.ass" << "";
    }
    void theLongestBaseOwnsAnAddress() {
        QFETCH(QString, address);
        QFETCH(QString, owner);
        const std::optional<PlayMirror> found = mirrorOfUrl(address, three);
        QCOMPARE(found ? found->id : QString(), owner);
        // An empty base is the beginning of any text, so it has to be passed over or this mirror
        // would own foreign addresses.
        const PlayMirror blank{QStringLiteral("blank"), QString(), QString()};
        QCOMPARE(mirrorOfUrl(QStringLiteral("https://x"), {blank}), std::nullopt);
    }

    void addressesMoveOnlyFromMirrorToMirror() {
        QCOMPARE(retargetMirrorUrl(QStringLiteral("https://a.example/ab/hls/1.ts?t=2"), three, dn),
                 QStringLiteral("https://b.example/hls/1.ts?t=2"));
        QCOMPARE(retargetMirrorUrl(QStringLiteral("https://b.example/vi.ass"), three, hn), QStringLiteral("https://a.example/a/vi.ass"));
        // An address that belongs to no mirror comes back as it was, as does the local path below.
        QCOMPARE(retargetMirrorUrl(QStringLiteral("https://a.example/ax/vi.ass"), three, dn), QStringLiteral("https://a.example/ax/vi.ass"));
        QCOMPARE(retargetMirrorUrl(QStringLiteral("/tmp/tavirelo-sub/sub-1-2.ass"), three, dn),
                 QStringLiteral("/tmp/tavirelo-sub/sub-1-2.ass"));

        // The chosen mirror moves to the front and the others keep their order. One that is not in
        // the list is not added, as the third case shows.
        QCOMPARE(mirrorsWithFirst(three, dn), QList<PlayMirror>({dn, hn, hcm}));
        QCOMPARE(mirrorsWithFirst(three, hn), three);
        QCOMPARE(mirrorsWithFirst({hn, hcm}, dn), QList<PlayMirror>({hn, hcm}));
        QCOMPARE(mirrorsWithFirst({}, dn), QList<PlayMirror>());
    }

    void aRequestMovesWholeButALocalSubtitleStays() {
        PlaybackRequest request;
        request.url = QStringLiteral("https://a.example/a/hls/master.m3u8");
        request.subtitleUrl = QStringLiteral("/tmp/tavirelo-sub/sub-1-2.ass");
        request.dialogSubtitleUrl = QStringLiteral("https://a.example/a/dialog.ass");
        request.thumbnails = PlaybackThumbnails{QStringLiteral("https://a.example/a/thumbs/sprite.jpg"),
                                                QStringLiteral("https://a.example/a/thumbs/thumbs.vtt")};
        request.mirrors = three;
        const PlaybackRequest moved = retargetPlaybackRequest(request, dn);
        QCOMPARE(moved.url, QStringLiteral("https://b.example/hls/master.m3u8"));
        QCOMPARE(moved.subtitleUrl, request.subtitleUrl);
        QCOMPARE(moved.dialogSubtitleUrl, std::optional(QStringLiteral("https://b.example/dialog.ass")));
        // Addresses that were not set stay unset; moving does not turn them into empty strings.
        QCOMPARE(moved.infoSubtitleUrl, std::nullopt);
        QCOMPARE(moved.alwaysOnSubtitleUrl, std::nullopt);
        QCOMPARE(moved.thumbnails->sprite, QStringLiteral("https://b.example/thumbs/sprite.jpg"));
        QCOMPARE(moved.thumbnails->vtt, QStringLiteral("https://b.example/thumbs/thumbs.vtt"));
        QCOMPARE(moved.mirrors, QList<PlayMirror>({dn, hn, hcm}));

        // The target is no longer among the request's mirrors, so the whole request stays as it
        // is, although its address lies on hn and could be moved.
        request.mirrors = {hn};
        QCOMPARE(retargetPlaybackRequest(request, dn), request);
    }

    void stallsAndWaitsSwitchUnlessASwitchWasRecent_data() {
        QTest::addColumn<int>("stalls");
        QTest::addColumn<qint64>("waitMs");
        QTest::addColumn<qint64>("episodeSwitchAgoMs");  // -1: none in this episode
        QTest::addColumn<qint64>("anySwitchAgoMs");      // -1: none ever
        QTest::addColumn<QString>("target");
        QTest::newRow("two stalls stay") << 2 << qint64(0) << qint64(-1) << qint64(-1) << "";
        // Three stalls are enough on their own, and so is a wait of 15,000 ms with no stall; the
        // rows around them sit just below each limit.
        QTest::newRow("three stalls switch") << 3 << qint64(0) << qint64(-1) << qint64(-1) << "hcm";
        QTest::newRow("a wait of 15 s switches") << 0 << qint64(15000) << qint64(-1) << qint64(-1) << "hcm";
        QTest::newRow("a wait of 14.999 s stays") << 0 << qint64(14999) << qint64(-1) << qint64(-1) << "";
        QTest::newRow("episode switched 4 minutes ago") << 3 << qint64(0) << 4 * minute << 4 * minute << "";
        // A switch in an earlier episode holds back this one too, until exactly 10 minutes have
        // passed.
        QTest::newRow("any switch 9 minutes ago") << 3 << qint64(0) << qint64(-1) << 9 * minute << "";
        QTest::newRow("any switch 10 minutes ago") << 3 << qint64(0) << qint64(-1) << 10 * minute << "hcm";
        // That switch left the episode on hcm, so the next mirror in the list is dn.
        QTest::newRow("episode switch 10 minutes ago") << 3 << qint64(0) << 10 * minute << 10 * minute << "dn";
    }
    void stallsAndWaitsSwitchUnlessASwitchWasRecent() {
        QFETCH(int, stalls);
        QFETCH(qint64, waitMs);
        QFETCH(qint64, episodeSwitchAgoMs);
        QFETCH(qint64, anySwitchAgoMs);
        QFETCH(QString, target);
        // Far enough from zero that a switch 10 minutes ago still has a positive time, minute 90.
        const qint64 now = 100 * minute;
        MirrorSwitcher switcher;
        // The switch is recorded before the startEpisode call further down, which is what makes it
        // one of an earlier episode.
        if (anySwitchAgoMs >= 0 && episodeSwitchAgoMs < 0) {
            switcher.startEpisode(three, dn, 0);
            switcher.switched(hn, now - anySwitchAgoMs);  // in an earlier episode
        }
        // The episode starts on hn, so a switch leads to hcm unless the episode has already moved.
        switcher.startEpisode(three, hn, 50 * minute);
        if (episodeSwitchAgoMs >= 0)
            switcher.switched(hcm, now - episodeSwitchAgoMs);
        const std::optional<PlayMirror> found = switcher.onNetwork(stalls, waitMs, now);
        QCOMPARE(found ? found->id : QString(), target);
    }

    void aFullServerIsBlockedForFifteenMinutes() {
        MirrorSwitcher switcher;
        switcher.startEpisode(three, hcm, 0);
        const qint64 now = minute;
        QCOMPARE(switcher.onFull(now, dn), std::nullopt);  // not the current one: only blocked
        QVERIFY(switcher.isBlocked(dn, now));
        // The next in the list would be dn, but it was blocked two lines above, so the search
        // wraps round to hn.
        QCOMPARE(switcher.onFull(now, hcm), std::optional(hn));
        // The block covers the 15 minutes without their end: the last millisecond is still
        // blocked, the one after it is free.
        QVERIFY(switcher.isBlocked(hcm, now + 15 * minute - 1));
        QVERIFY(!switcher.isBlocked(hcm, now + 15 * minute));

        // The next episode within the 15 minutes does not start on it; afterwards it may.
        QCOMPARE(switcher.pickStart(three, hcm, now + 10 * minute), hn);
        QCOMPARE(switcher.pickStart(three, hcm, now + 15 * minute), hcm);
        // Blocks the last free mirror, which sets up the case below where an episode still has to
        // start somewhere.
        switcher.onFull(now, hn);
        QCOMPARE(switcher.pickStart(three, hcm, now + minute), hcm);  // all blocked: the preferred one

        // With every other mirror blocked the automatic and full switches stay; the viewer's still moves.
        switcher.startEpisode(three, hn, now);
        QCOMPARE(switcher.onNetwork(5, 0, now), std::nullopt);
        // Blocks are passed over when there is no free mirror, so the viewer gets the next one in
        // the list.
        QCOMPARE(switcher.manualTarget(now), std::optional(hcm));
        QCOMPARE(switcher.onFull(now, hn), std::nullopt);

        MirrorSwitcher single;
        single.startEpisode({hn}, hn, 0);
        QCOMPARE(single.onFull(0, hn), std::nullopt);
        // With one mirror there is nowhere to go, so reporting it full does not block it either.
        QVERIFY(!single.isBlocked(hn, 0));
        QCOMPARE(single.manualTarget(0), std::nullopt);
    }

    void theManualTargetIsTheNextUnblockedMirror() {
        MirrorSwitcher switcher;
        // Before an episode has started there are no mirrors and hence no target.
        QCOMPARE(switcher.manualTarget(0), std::nullopt);
        switcher.startEpisode(three, dn, 0);
        QCOMPARE(switcher.manualTarget(0), std::optional(hn));  // wraps to the start
        // hn is not the current mirror, so this leaves the episode on dn and merely takes hn out
        // of the choice.
        switcher.onFull(0, hn);
        QCOMPARE(switcher.manualTarget(0), std::optional(hcm));
        // adopt changes the current mirror without counting as a switch, as the count of 0 below
        // confirms; switched counts one and records its time.
        switcher.adopt(three, hcm);
        QCOMPARE(switcher.manualTarget(0), std::optional(dn));
        QCOMPARE(switcher.switchCount(), 0);
        switcher.switched(dn, 5);
        QCOMPARE(switcher.switchCount(), 1);
        QCOMPARE(switcher.lastSwitchMs(), std::optional<qint64>(5));
        QCOMPARE(switcher.current(), std::optional(dn));
    }

    void theStallWindowCountsThreeMinutesAndGrowingWaits() {
        MirrorStallWindow window;
        window.add(0, 4, 0);  // the first sample only sets the count
        QCOMPARE(window.stallsWithin(0), 0);
        // The counter is a running total: going from 4 to 6 adds two stalls at 1,000 ms.
        window.add(1000, 6, 0);
        QCOMPARE(window.stallsWithin(1000), 2);
        window.add(181'000, 7, 0);  // the two of 1 s are 180 s old: still in
        QCOMPARE(window.stallsWithin(181'000), 3);
        // One millisecond later the two stalls are 180,001 ms old and drop out, which leaves the
        // one added at 181,000.
        window.add(181'001, 7, 0);
        QCOMPARE(window.stallsWithin(181'001), 1);

        // A total that grows from 2,000 to 20,000 ms is a wait of 18,000 ms; staying, it is over.
        window.reset();
        // After a reset the first sample is a baseline for the wait as well, so the 2,000 ms
        // already in the total are not a wait.
        window.add(182'000, 7, 2000);
        QCOMPARE(window.ongoingWaitMs(), 0);
        window.add(184'000, 7, 9000);
        QCOMPARE(window.ongoingWaitMs(), 7000);
        // The wait is measured from where the growth began, 20,000 - 2,000, and not from the
        // previous sample, which would give 11,000 and stay below the 15,000 that switch.
        window.add(186'000, 7, 20000);
        QCOMPARE(window.ongoingWaitMs(), 18000);
        MirrorSwitcher switcher;
        switcher.startEpisode(three, hn, 0);
        // No stall was counted since the reset, so the switch comes from the wait of 18,000 ms
        // alone.
        QCOMPARE(switcher.onNetwork(window.stallsWithin(186'000), window.ongoingWaitMs(), 186'000), std::optional(hcm));
        window.add(188'000, 7, 20000);
        QCOMPARE(window.ongoingWaitMs(), 0);
        window.reset();
        // Had the reset kept the old totals, this sample would show 2 stalls and a wait of 10,000
        // ms.
        window.add(190'000, 9, 30000);
        QCOMPARE(window.stallsWithin(190'000), 0);
        QCOMPARE(window.ongoingWaitMs(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMirrorSwitcher)
#include "tst_mirror_switcher.moc"
