// Where the in-page player shows, how far the mini window may be dragged, and when two published views are
// the same (so that the watch page does not publish again).

#include "features/player/shared_player/shared_playback_view.h"
#include "features/player/shared_player/shared_player_state.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

// The base list that viewEquality copies and then edits: the kinds case changes the first entry,
// the label case the second, the fewer case drops the last and the order case swaps the two. Both
// entries must stay and stay different, or those cases change nothing.
const QList<PlayerVariantOption> kVariants{{u"s1"_s, u"1080p"_s, SourceKind::hls}, {u"s2"_s, u"4K HDR"_s, SourceKind::mkv}};

// Makes its actions anew on each call, so two results hold separate functions and must still
// compare equal. It leaves onBuyVip, onSwitchAfterError and message unset, because viewEquality
// adds them to one side to get a difference.
SharedPlaybackView playingView() {
    SharedPlaybackView view;
    view.phase = SharedPhase::playing;
    view.title = u"Đấu Phá Thương Khung · Tập 1"_s;
    view.canRetry = true;
    view.onRetry = [] {};
    view.onClose = [] {};
    view.variants = kVariants;
    view.variantId = u"auto"_s;
    view.onSelectVariant = [](const PlayerVariantOption&) {};
    return view;
}

}  // namespace

class TestSharedPlayerRules : public QObject {
    Q_OBJECT

private slots:
    void placement_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<bool>("onTitlePage");
        QTest::addColumn<QString>("placement");
        // The title page flag is true here on purpose: without a state the answer is hidden, even
        // where a playing title would be inline.
        QTest::newRow("nothing playing") << false << false << true << u"hidden"_s;
        QTest::newRow("on its title page") << true << false << true << u"inline"_s;
        QTest::newRow("elsewhere") << true << false << false << u"mini"_s;
        // With the row below, this shows that full screen wins over the page: the answer is the
        // same whether onTitlePage is false or true.
        QTest::newRow("full screen elsewhere") << true << true << false << u"fullscreen"_s;
        QTest::newRow("full screen on its title page") << true << true << true << u"fullscreen"_s;
    }
    void placement() {
        QFETCH(bool, playing);
        QFETCH(bool, fullscreen);
        QFETCH(bool, onTitlePage);
        QFETCH(QString, placement);
        // Nothing playing is an absent state, not a state with a flag, so the fullscreen column
        // has no effect in a row where playing is false.
        const std::optional<SharedPlayerState> state =
            playing ? std::optional(SharedPlayerState{u"dau-pha"_s, u"e1"_s, 1, fullscreen}) : std::nullopt;
        QCOMPARE(toString(sharedPlacementFor(state, onTitlePage)), placement);
    }

    // A 320×180 window in a 1280×720 area above a 56 px bar may move up to 928 left and 452 up.
    void miniWindowClamp_data() {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("clamped");
        const QSizeF area(1280, 720);
        QTest::newRow("inside") << QPointF(100, 200) << area << QPointF(100, 200);
        QTest::newRow("home") << QPointF(0, 0) << area << QPointF(0, 0);
        QTest::newRow("negative") << QPointF(-40, -1) << area << QPointF(0, 0);
        // The limits leave 16 px on both sides of the window: 1280 - 320 - 32 = 928 across, and
        // 720 - 56 - 180 - 32 = 452 up, the bar being taken off the height first.
        QTest::newRow("far corner") << QPointF(5000, 5000) << area << QPointF(928, 452);
        QTest::newRow("exactly at the edge") << QPointF(928, 452) << area << QPointF(928, 452);
        // Both limits come out negative, 300 - 352 = -52 and 150 - 268 = -118. The offset must
        // then be 0, not the negative limit.
        QTest::newRow("area smaller than window") << QPointF(50, 50) << QSizeF(300, 150) << QPointF(0, 0);
        // The smallest case of a negative limit: 351 - 352 = -1 and 267 - 268 = -1. A clamp that
        // takes the upper limit last would give -1 here.
        QTest::newRow("area a pixel short of the margin") << QPointF(10, 10) << QSizeF(351, 267) << QPointF(0, 0);
    }
    void miniWindowClamp() {
        QFETCH(QPointF, offset);
        QFETCH(QSizeF, area);
        QFETCH(QPointF, clamped);
        QCOMPARE(clampMiniOffset(offset, area, QSizeF(320, 180), 56), clamped);
    }

    // Only what the frames show counts: actions made anew on every build do not, the presence of buying VIP
    // and of the switch after an error does.
    void viewEquality_data() {
        // The text picks one edit in viewEquality. A name that matches none of its branches leaves
        // the views alike, so a new row needs a branch there too.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("nothing") << u"none"_s << true;
        QTest::newRow("another retry") << u"retry"_s << true;
        QTest::newRow("another close") << u"close"_s << true;
        QTest::newRow("another variant action") << u"select"_s << true;
        QTest::newRow("same variants, other kinds") << u"kinds"_s << true;
        QTest::newRow("buy VIP offered") << u"buyVip"_s << false;
        QTest::newRow("switch after error offered") << u"switch"_s << false;
        QTest::newRow("another label") << u"label"_s << false;
        QTest::newRow("a variant fewer") << u"fewer"_s << false;
        QTest::newRow("variants reordered") << u"order"_s << false;
        QTest::newRow("another chosen variant") << u"variantId"_s << false;
        QTest::newRow("another phase") << u"phase"_s << false;
        QTest::newRow("another title") << u"title"_s << false;
        QTest::newRow("a message") << u"message"_s << false;
        QTest::newRow("no retry") << u"canRetry"_s << false;
    }
    void viewEquality() {
        QFETCH(QString, change);
        QFETCH(bool, equal);
        const SharedPlaybackView base = playingView();
        SharedPlaybackView other = playingView();
        QList<PlayerVariantOption> variants = kVariants;
        if (change == u"retry") other.onRetry = [] { qWarning("another"); };
        // Removed rather than replaced: the loss of the close action does not count as a change,
        // and the same holds for the variant action below. Only onBuyVip and onSwitchAfterError
        // are compared by presence.
        if (change == u"close") other.onClose = nullptr;
        if (change == u"select") other.onSelectVariant = nullptr;
        if (change == u"kinds") variants[0].kind = SourceKind::mkv;
        if (change == u"buyVip") other.onBuyVip = [] {};
        if (change == u"switch") other.onSwitchAfterError = [] {};
        if (change == u"label") variants[1].label = u"4K"_s;
        if (change == u"fewer") variants.removeLast();
        if (change == u"order") std::swap(variants[0], variants[1]);
        if (change == u"variantId") other.variantId = u"s1"_s;
        if (change == u"phase") other.phase = SharedPhase::loading;
        if (change == u"title") other.title = u"Đấu Phá Thương Khung · Tập 2"_s;
        if (change == u"message") other.message = u""_s;
        if (change == u"canRetry") other.canRetry = false;
        // The edited copy goes back for every case, so in the cases that leave it alone it equals
        // the list already in the view.
        other.variants = variants;
        QCOMPARE(base == other, equal);
        // Asked the other way round as well, so that a comparison looking at one side's optional
        // actions only would fail.
        QCOMPARE(other == base, equal);
    }

    // The holder of the published view announces a new view only.
    void theHolderAnnouncesChangesOnly() {
        SharedPlaybackViews views;
        // Counts the signals over the whole test: two equal views give one, and clearing twice
        // gives one more, so the second check expects 2 in total.
        QSignalSpy changes(&views, &SharedPlaybackViews::changed);
        QVERIFY(!views.value());
        views.set(playingView());
        views.set(playingView());
        QCOMPARE(changes.size(), 1);
        views.set(std::nullopt);
        views.set(std::nullopt);
        QCOMPARE(changes.size(), 2);
        QVERIFY(!views.value());
    }

    void fallbackTexts() {
        QCOMPARE(sharedFallbackMessage(SharedPhase::loading), u"Đang mở phim…"_s);
        QCOMPARE(sharedFallbackMessage(SharedPhase::vip), u"Cần gói VIP để xem phim"_s);
    }
};

// No application object is made, so a test added here cannot rely on windows or on an event loop.
QTEST_APPLESS_MAIN(TestSharedPlayerRules)
#include "tst_shared_player_rules.moc"
