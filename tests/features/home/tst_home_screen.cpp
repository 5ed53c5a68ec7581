// The home page in the routed application against the stand-in: the layout by width, the reload keys,
// the sections a viewer sees signed out and signed in, the country chips, the one-row sections, the
// stored-copy strip, the donation card, the phone shortcuts and free row, the empty catalogue, and a failed
// first load with its retry (the TV home's too).

#include "home_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::HomeScreenStand;

// Searches depth first and stops at the first hit. An item without a truncated property gives an
// invalid QVariant, which reads as false, so containers pass and only their children count.
static bool anyTextTruncated(QQuickItem* item) {
    if (item->property("truncated").toBool()) return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), anyTextTruncated);
}

// The continue cards of a row, in order.
static QList<QQuickItem*> cardsIn(QQuickItem* row) {
    QList<QQuickItem*> cards;
    for (QQuickItem* child : row->childItems()) {
        // Only the row's direct children are looked at. The progress property tells a card from
        // whatever else the row holds, and hidden children are left out so that the count matches
        // what is on screen.
        if (child->isVisible() && child->property("progress").isValid()) cards.append(child);
    }
    return cards;
}

// QTest::addColumn and QFETCH carry values through the meta-type system, so the enum must be
// declared before the data tables below use it as a column type.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestHomeScreen : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    // No case may leave a QML warning behind: rows that switch from skeletons to entries, filtered and
    // narrowed grids and emptied lists all pass through states that bindings must survive.
    void init() { warnings_.start(); }
    // Runs after each data row, when the case's local stand is already destroyed, so warnings
    // logged during its teardown count too and fail the row that caused them.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void layoutFollowsTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        // The two rows sit on either side of the breakpoint: 720 is the first width with the
        // desktop layout, 719 the last with the phone one.
        QTest::newRow("720: desktop") << 720 << u"home-desktop"_s;
        QTest::newRow("719: phone") << 719 << u"home-phone"_s;
    }
    void layoutFollowsTheWidth() {
        QFETCH(int, width);
        QFETCH(QString, shown);
        HomeScreenStand stand;
        stand.openHome({width, 900});
        // The check does not retry, so the layout must already be in place when openHome returns.
        QVERIFY(stand.find(shown));
    }

    void reloadKeysReloadOnceAndNotWhileLoading() {
        HomeScreenStand stand;
        stand.openHome({1280, 900});
        // The page must hold the active focus before the keys are sent to the window, or the first
        // one could be lost.
        QTRY_VERIFY(stand.find(u"home-desktop"_s)->hasActiveFocus());
        const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
            {Qt::Key_F5, Qt::NoModifier}, {Qt::Key_R, Qt::ControlModifier}, {Qt::Key_R, Qt::MetaModifier}};
        // Taken after the first load, which has made requests of its own. From a baseline of n,
        // the three keys must bring the count to n + 3.
        int expected = stand.server().requestCount(HomeScreenStand::kHome);
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(stand.view.get(), key, modifiers);
            ++expected;
            QTRY_COMPARE(stand.server().requestCount(HomeScreenStand::kHome), expected);
            // A key pressed during a load is ignored, as the second half of this case checks, so
            // each round waits for its load to end before the next key.
            QTRY_VERIFY(!stand.scope->read(homeProvider).isLoading());
        }
        // Long enough that the answer is still on its way once the stand-in has counted the request, on a
        // loaded machine too.
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "delay"}, {"delayMs", 2500}});
        QTest::keyClick(stand.view.get(), Qt::Key_F5);
        QTRY_COMPARE(stand.server().requestCount(HomeScreenStand::kHome), expected + 1);
        QVERIFY(stand.scope->read(homeProvider).isLoading());
        QVERIFY(!stand.find(u"home-refresh"_s)->isEnabled());
        // This press falls inside the delayed load and must add nothing.
        QTest::keyClick(stand.view.get(), Qt::Key_F5);
        QVERIFY(stand.find(u"home-list"_s));  // the feed stays on screen
        QTRY_VERIFY(!stand.scope->read(homeProvider).isLoading());
        QCOMPARE(stand.server().requestCount(HomeScreenStand::kHome), expected + 1);
    }

    void choosingHomeAgainReloads() {
        HomeScreenStand stand;
        stand.openHome({1280, 900});
        // Counted after the first load, so the click on the item of the page already open must add
        // one request to it.
        const int before = stand.server().requestCount(HomeScreenStand::kHome);
        stand.click(u"kx-sidebar-item-home"_s);
        QTRY_COMPARE(stand.server().requestCount(HomeScreenStand::kHome), before + 1);
    }

    void signedOutTheContinueSectionAsksForSignIn() {
        HomeScreenStand stand;
        stand.openHome({1280, 2400});
        QTRY_VERIFY(stand.find(u"home-continue"_s));
        QVERIFY(stand.showsText(u"Đăng nhập để xem tiếp các tập đang xem dở."_s));
        QVERIFY(!stand.showsText(u"Lịch sử"_s));
        QVERIFY(stand.find(u"home-vip-promo"_s));
        // Read once the sign-in prompt is up: the signed-out page must offer the prompt without
        // asking the service for a history.
        QCOMPARE(stand.server().requestCount(u"/api/v1/history"_s), 0);
    }

    void signedInWithoutHistoryThereIsNoContinueSection() {
        HomeScreenStand stand;
        // The account is new and so has nothing watched. It is signed in before the page opens, so
        // the first load already runs as this viewer.
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.openHome({1280, 2400});
        QTRY_COMPARE(stand.server().requestCount(u"/api/v1/history"_s), 1);
        QTest::qWait(100);
        QCOMPARE(stand.find(u"home-continue"_s), nullptr);
        // The latest section follows the VIP promo 28 below, with no gap of the empty section between.
        const QRectF promo = stand.rectOf(u"home-vip-promo"_s);
        QCOMPARE(stand.rectOf(u"row-latest"_s).top() - promo.bottom(), 28.0);
    }

    void signedInTheContinueRowShowsTheHistory() {
        HomeScreenStand stand;
        stand.signedInAs(DevServer::vipUserId);
        stand.openHome({1280, 2400});
        QTRY_VERIFY(stand.find(u"home-continue-row"_s));
        // Either a card or the history text ends the wait. The next check then requires the text
        // in both cases.
        QTRY_VERIFY(stand.shownCount(u"kx-continue"_s) > 0 || stand.showsText(u"Lịch sử"_s));
        QVERIFY(stand.showsText(u"Lịch sử"_s));
        QCOMPARE(stand.find(u"home-vip-promo"_s), nullptr);  // a VIP viewer
    }

    // Nine titles in the history: the row shows as many cards as fit, at most 8, sharing the width.
    void desktopContinueRowFitsTheWidth_data() {
        QTest::addColumn<int>("sectionWidth");
        QTest::addColumn<int>("cards");
        QTest::addColumn<double>("cardWidth");
        // Four cards leave three gaps of 16 between them: (1000 - 48) / 4 = 238.
        QTest::newRow("1000") << 1000 << 4 << 238.0;
        // Eight cards leave seven gaps: (3000 - 112) / 8 = 361. The ninth title stays out although
        // the row is wide, which shows the cap at work.
        QTest::newRow("3000") << 3000 << 8 << (3000.0 - 7 * 16) / 8;
    }
    void desktopContinueRowFitsTheWidth() {
        QFETCH(int, sectionWidth);
        QFETCH(int, cards);
        QFETCH(double, cardWidth);
        HomeScreenStand stand;
        stand.signedInAs(DevServer::vipUserId);
        QJsonArray items;
        // One title more than the cap of 8, so in the wide row the cap and not the length of the
        // history decides the count.
        for (int i = 1; i <= 9; ++i) {
            const QString n = QString::number(i);
            items.append(QJsonObject{{"movie", QJsonObject{{"id", "m" + n}, {"alias", "phim-" + n}, {"title", "Phim " + n}}},
                                     {"episode", QJsonObject{{"id", "e" + n}, {"title", "Tập 1"}}},
                                     {"positionSec", 60},
                                     {"durationSec", 1440},
                                     {"completed", false}});
        }
        const QJsonObject page{{"items", items}, {"page", 1}, {"limit", 20}, {"total", 9}};
        stand.server().addFault({{"path", u"/api/v1/history"_s}, {"kind", "status"}, {"status", 200},
                                 {"body", QString::fromUtf8(QJsonDocument(page).toJson())}, {"contentType", "application/json"}});
        stand.openHome({1280, 2400});
        QTRY_VERIFY(stand.shownIn(stand.find(u"home-continue-row"_s), u"kx-continue"_s) > 0);
        QQuickItem* section = stand.find(u"home-continue"_s);
        // Sets the width on the section itself, so the sums hold whatever the sidebar and margins
        // take, and 3000 can be tried in a window 1280 wide.
        section->setWidth(sectionWidth);
        QQuickItem* row = stand.find(u"home-continue-row"_s);
        // The row rearranges after the width changes, so the count is retried. The card widths are
        // compared only once it is right.
        QTRY_COMPARE(cardsIn(row).size(), cards);
        for (QQuickItem* card : cardsIn(row)) QCOMPARE(card->width(), cardWidth);
    }

    // Latest titles of Japan and Korea only: the China chip has none, the others stay.
    void aChipWithoutTitlesSaysSo() {
        HomeScreenStand stand;
        // The blanks around the Japanese country are deliberate: the Japan chip must still find
        // this title at the end of the case.
        const QJsonArray latest{QJsonObject{{"id", "k1"}, {"alias", "han-quoc"}, {"title", "Hàn Quốc"}, {"country", "Hàn Quốc"}},
                                QJsonObject{{"id", "j1"}, {"alias", "nhat-ban"}, {"title", "Nhật"}, {"country", " Nhật Bản "}}};
        // The only Chinese title is in the hot and popular lists. The China chip coming up empty
        // therefore shows that it filters the latest list alone.
        const QJsonObject hot{{"id", "h1"}, {"alias", "hot"}, {"title", "Phim hot"}, {"country", "Trung Quốc"}};
        const QJsonObject home{{"hot", QJsonArray{hot}}, {"latest", latest}, {"popular", QJsonArray{hot}}, {"airing", QJsonArray()}};
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", QString::fromUtf8(QJsonDocument(home).toJson())}, {"contentType", "application/json"}});
        stand.openHome({1280, 2400});
        QTRY_VERIFY(stand.find(u"tab-china"_s));
        QCOMPARE(stand.shownIn(stand.find(u"row-latest"_s), u"poster-"_s), 2);
        stand.click(u"tab-china"_s);
        QTRY_VERIFY(stand.showsText(u"Chưa có phim trong mục này"_s));
        QCOMPARE(stand.shownIn(stand.find(u"row-latest"_s), u"poster-"_s), 0);
        QCOMPARE(stand.shownIn(stand.find(u"row-hot"_s), u"poster-"_s), 1);
        stand.click(u"tab-japan"_s);
        QTRY_COMPARE(stand.shownIn(stand.find(u"row-latest"_s), u"poster-"_s), 1);
        // Posters are named by the title's alias, so this shows that the one left is the Japanese
        // title and not the Korean one.
        QVERIFY(stand.find(u"poster-nhat-ban"_s));
    }

    void oneRowSectionsShowOneRow_data() {
        QTest::addColumn<int>("sectionWidth");
        QTest::addColumn<int>("posters");
        // The number of columns changes between the two widths: 936 holds five posters and 1000
        // holds six.
        QTest::newRow("936") << 936 << 5;
        QTest::newRow("1000") << 1000 << 6;
    }
    void oneRowSectionsShowOneRow() {
        QFETCH(int, sectionWidth);
        QFETCH(int, posters);
        HomeScreenStand stand;
        stand.openHome({1280, 2400});
        QTRY_VERIFY(stand.find(u"row-hot"_s));
        QQuickItem* hot = stand.find(u"row-hot"_s);
        hot->setWidth(sectionWidth);
        QTRY_COMPARE(stand.shownIn(hot, u"poster-"_s), posters);
        // As many posters as columns means exactly one full row. With 6 columns, a second row
        // would bring the count above 6.
        QCOMPARE(hot->property("columns").toInt(), posters);
    }

    void aStoredHomeStartsWithTheOfflineStrip() {
        HomeScreenStand stand;
        // This load must succeed first: it leaves the stored copy that the failed refresh and the
        // second start below fall back on.
        stand.open(u"/"_s, {1280, 900});
        QTRY_VERIFY(stand.find(u"home-list"_s));
        QVERIFY(!stand.find(u"home-offline-strip"_s));
        // The fault has no times limit and stays in force for the second start as well.
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "status"}, {"status", 503}});
        stand.click(u"home-refresh"_s);
        QTRY_VERIFY(stand.find(u"home-offline-strip"_s));
        QVERIFY(stand.find(u"home-refresh"_s));
        // The hero keeps its page and picture.
        QQuickItem* hero = stand.find(u"home-hero"_s);
        // The picture is checked only after the hero has finished loading, since its info is not
        // settled before that.
        QTRY_VERIFY2(!hero->property("info").toMap().value(u"loading"_s).toBool(),
                     qPrintable(QVariant(hero->property("info")).toString()));
        QVERIFY(!hero->property("info").toMap().value(u"image"_s).toString().isEmpty());
        // The next start, still without the service, opens on the stored copy with the strip.
        stand.view.reset();
        // The same stand is used again, so the fault on its server and the copy stored by the
        // first start carry over to the new view.
        stand.openHome({1280, 900});
        QVERIFY(stand.find(u"home-offline-strip"_s));
    }

    void donationPercentTexts_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bar");
        QTest::newRow("12.5") << 12.5 << u"(12.5%)"_s << 0.125;
        // A whole percentage is written without decimals: 40.0 gives (40%), while 12.5 keeps its
        // one.
        QTest::newRow("40") << 40.0 << u"(40%)"_s << 0.4;
        // Past the goal the text still tells the real percentage, but the bar stops at full: 130
        // gives 1.0 and not 1.3.
        QTest::newRow("130") << 130.0 << u"(130%)"_s << 1.0;
    }
    void donationPercentTexts() {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QFETCH(double, bar);
        HomeScreenStand stand;
        DonateProgress fund;
        fund.open = true;
        fund.percent = percent;
        // These sums make 12.5 percent in every row, so the rows with 40 and 130 pass only if the
        // card shows the given percent and does not work it out from the amounts.
        fund.raisedVnd = 1250000;
        fund.goalVnd = 10000000;
        // The override must be in the list before openHome, so that the page reads this fund from
        // the start.
        stand.extraOverrides.push_back(donateProgressProvider.overrideWithValue(fund));
        stand.openHome({1280, 3200});
        QTRY_VERIFY(stand.find(u"home-donate-amount"_s));
        const QString line = stand.find(u"home-donate-amount"_s)->property("text").toString();
        // Only the end of the line is compared, because the amounts come before the percentage.
        QVERIFY2(line.endsWith(text), qPrintable(line));
        QCOMPARE(stand.find(u"home-donate-bar"_s)->property("shownValue").toDouble(), bar);
    }

    void renewalStripWithoutPaymentsHasNoRenewal() {
        HomeScreenStand stand;
        stand.signedInAs(DevServer::expiringVipUserId);
        stand.openHome({1280, 900});
        QTRY_VERIFY(stand.find(u"home-renewal-strip"_s));
        QQuickItem* strip = stand.find(u"home-renewal-strip"_s);
        // The strip itself must show, but the word for renewing may appear neither in its text nor
        // elsewhere on the page, and it carries no action.
        QVERIFY(!strip->property("text").toString().contains(u"Gia hạn"_s));
        QVERIFY(!stand.showsText(u"Gia hạn"_s));
        QVERIFY(strip->property("action").isNull());
    }

    void phoneShortcutsFollowTheShop_data() {
        QTest::addColumn<bool>("shop");
        QTest::addColumn<int>("tiles");
        QTest::newRow("off") << false << 3;
        QTest::newRow("on") << true << 4;
    }
    void phoneShortcutsFollowTheShop() {
        QFETCH(bool, shop);
        QFETCH(int, tiles);
        HomeScreenStand stand(layout::DeviceKind::handheld);
        // Set before the page opens, so the shortcuts are built with the shop already on or off.
        // The shop accounts for the fourth tile.
        stand.config.features.shop = shop;
        stand.openHome({400, 1600});
        QTRY_VERIFY(stand.find(u"home-shortcuts"_s));
        // The closing hyphen in the prefix keeps the container, home-shortcuts, out of the count.
        QCOMPARE(stand.shownCount(u"home-shortcut-"_s), tiles);
    }

    void phoneFreeRowOnlyWithCards_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("shown");
        QTest::newRow("cards") << true << false << true;
        QTest::newRow("switched off") << false << false << false;
        QTest::newRow("no cards") << true << true << false;
    }
    void phoneFreeRowOnlyWithCards() {
        QFETCH(bool, enabled);
        QFETCH(bool, empty);
        QFETCH(bool, shown);
        HomeScreenStand stand(layout::DeviceKind::handheld);
        stand.config.features.hoatHinh = enabled;
        if (empty) stand.server().admin("POST", u"/__admin/free-hd"_s, {{"empty", true}});
        stand.openHome({400, 1600});
        QTRY_VERIFY(stand.find(u"home-shortcuts"_s));
        // The row shows its placeholder while the cards load, so an empty answer hides it only once it came.
        if (enabled) QTRY_VERIFY(stand.server().requestCount(u"/api/v1/hoat-hinh"_s) > 0);
        else QTest::qWait(200);
        // Retried because, with no cards, the placeholder goes only after the empty answer has
        // been handled, a little later than the request is counted.
        QTRY_COMPARE(stand.find(u"row-free-hd"_s) != nullptr, shown);
        // A feature that is off must not even ask for the cards. The wait of 200 ms above gives a
        // wrong request time to show up.
        QCOMPARE(stand.server().requestCount(u"/api/v1/hoat-hinh"_s) > 0, enabled);
    }

    void anEmptyCatalogueSaysSo_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("detail");
        // The hint follows the device: the desktop offers a reload by name, the phone tells the
        // viewer to pull down.
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 900) << u"Tải lại"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 900) << u"Kéo xuống để tải lại."_s;
    }
    void anEmptyCatalogueSaysSo() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, detail);
        HomeScreenStand stand(kind);
        stand.server().admin("POST", u"/__admin/catalogue"_s, {{"emptyHome", true}});
        stand.openHome(size);
        QTRY_VERIFY(stand.showsText(u"Chưa có phim"_s));
        QVERIFY(stand.showsText(detail));
        // An empty catalogue leaves only the message: the continue, donation and story sections
        // must not stand around it.
        QCOMPARE(stand.find(u"home-continue"_s), nullptr);
        QCOMPARE(stand.find(u"home-donate"_s), nullptr);
        QCOMPARE(stand.find(u"home-story-section"_s), nullptr);
    }

    // A failed first load says why (no network, or the service's own message); "Thử lại" shows the skeleton
    // while it runs, then the feed. The TV home shares the view.
    void aFailedFirstLoadAndItsRetry_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        // The TV page names its views with a tv- prefix, so one test body can look up the same
        // views on all the devices.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("network");
        QTest::newRow("desktop, no network") << layout::DeviceKind::desktop << QSize(1280, 900) << QString() << true;
        QTest::newRow("desktop, the service's message") << layout::DeviceKind::desktop << QSize(1280, 900) << QString()
                                                        << false;
        QTest::newRow("phone, no network") << layout::DeviceKind::handheld << QSize(400, 900) << QString() << true;
        QTest::newRow("tv, the service's message") << layout::DeviceKind::tv << QSize(1280, 720) << u"tv-"_s << false;
    }
    void aFailedFirstLoadAndItsRetry() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, prefix);
        QFETCH(bool, network);
        const QString message = u"Trang chủ đang bảo trì, quay lại sau ít phút."_s;
        HomeScreenStand stand(kind);
        // A dropped connection must read as having no network. A 503 with an error body must show
        // the service's own message word for word as the detail.
        if (network)
            stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "drop"}});
        else
            stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "status"}, {"status", 503},
                                     {"body", QJsonObject{{"error", QJsonObject{{"code", "MAINTENANCE"}, {"message", message}}}}}});
        stand.open(u"/"_s, size);
        QTRY_VERIFY2_WITH_TIMEOUT(stand.find(prefix + u"home-error"_s), qPrintable(stand.feedState()), 15000);
        QQuickItem* error = stand.find(prefix + u"home-error"_s);
        QCOMPARE(error->property("title").toString(), network ? u"Không có mạng"_s : u"Không tải được trang chủ"_s);
        QCOMPARE(error->property("detail").toString(),
                 network ? u"Kiểm tra kết nối rồi thử lại. Phim đã tải vẫn xem được."_s : message);

        // The old fault must go first, or it could answer the retry too. The delay then holds the
        // good answer back for 2.5 seconds, long enough for the skeleton to be seen.
        stand.server().clearFaults();
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "delay"}, {"delayMs", 2500}});
        // The failed first load has already been counted, so the retry is measured from here and
        // must add one request.
        const int requests = stand.server().requestCount(HomeScreenStand::kHome);
        if (kind == layout::DeviceKind::tv) {
            // The TV is driven by keys alone, so the retry button must take the focus by itself
            // before Return can press it.
            QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
            stand.key(Qt::Key_Return);
        } else {
            stand.click(u"kx-retry"_s);
        }
        QTRY_COMPARE(stand.server().requestCount(HomeScreenStand::kHome), requests + 1);
        QTRY_VERIFY2(stand.find(prefix + u"home-skeleton"_s), qPrintable(stand.feedState()));
        QVERIFY(!stand.find(prefix + u"home-error"_s));
        // The longer timeout has to cover the 2.5 second delay as well as the building of the
        // feed.
        QTRY_VERIFY2_WITH_TIMEOUT(stand.find(prefix + u"home-list"_s), qPrintable(stand.feedState()), 10000);
    }

    // A favourite the service refuses comes back off, with the notice.
    void aRefusedFavouriteOnThePhoneHero() {
        HomeScreenStand stand(layout::DeviceKind::handheld);
        stand.signedInAs(DevServer::freeUserId);
        stand.openHome({400, 900});
        QTRY_VERIFY(stand.find(u"home-hero-favorite"_s) && stand.find(u"home-hero-favorite"_s)->isEnabled());
        QQuickItem* button = stand.find(u"home-hero-favorite"_s);
        const QString before = button->property("label").toString();
        QVERIFY(!anyTextTruncated(button));  // the label fits the button's 112
        // Adding is a POST and removing a DELETE. Both are refused, so the case holds whether or
        // not the hero's title is a favourite at the start.
        stand.server().addFault({{"path", u"/api/v1/favorites"_s}, {"method", "POST"}, {"kind", "status"}, {"status", 500}});
        stand.server().addFault({{"path", u"/api/v1/favorites/*"_s}, {"method", "DELETE"}, {"kind", "status"}, {"status", 500}});
        stand.click(u"home-hero-favorite"_s);
        // The notice is awaited before the label. Right after the click the label could still be
        // the old one, and comparing it then would prove nothing about the change being taken
        // back.
        QTRY_VERIFY(stand.showsText(u"Không lưu được yêu thích, thử lại sau"_s));
        QTRY_COMPARE(button->property("label").toString(), before);
    }

    void signedOutTheFavouriteOpensSignIn() {
        HomeScreenStand stand(layout::DeviceKind::handheld);
        stand.openHome({400, 900});
        QTRY_VERIFY(stand.find(u"home-hero-favorite"_s));
        stand.click(u"home-hero-favorite"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        // Checked after the route has changed: the click leads to the sign-in page instead of
        // sending a favourite the service could not assign to anyone.
        QCOMPARE(stand.server().requestCount(u"/api/v1/favorites"_s), 0);
    }
};

// The class is declared in a source file, so the moc output included below must be part of this
// same unit for its slots to be found and run.
QTEST_MAIN(TestHomeScreen)
#include "tst_home_screen.moc"
