// The gallery's views in the routed application, driven by keys and clicks: the start image, the arrows at
// the ends, turns and zoom kept per image while moving, the zoom pill and the phone's hints, closing, one
// save at a time with its message; and the TV gallery: its ends, the keys it keeps, back from every state
// and the dots of a long list. None may log a QML warning.

#include "gallery_stand.h"
#include "qml_warnings.h"

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using test::GalleryStand;

// Each case builds its own GalleryStand, gives it a title's images or a failure, opens the
// gallery's route and then sends keys and clicks. Results are read from two sides: the gallery's
// state (index, scale, the look of each image) and the visible items, found by name. Where a step
// takes effect later, the case waits for it before the next input, since a key acts on whichever
// image is current. The only thing shared between cases is the warning recorder, started before
// and checked after each.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)
Q_DECLARE_METATYPE(tavirelo::movie::GallerySaveStatus)

namespace {

// The window of the TV cases, except for the one that needs a narrow strip of dots.
const QSize kTv{1280, 720};

}  // namespace

class TestGalleryViews : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }
    void init() { warnings_.start(); }
    // QtTest runs this after a failed case too, so a warning is reported with the case that raised
    // it.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void startImage_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("current");
        // With four images the indexes run from 0 to 3: 99 is brought down to 3, and text that is
        // no number gives 0.
        QTest::newRow("past the end") << u"?i=99"_s << 3;
        QTest::newRow("not a number") << u"?i=ba"_s << 0;
        QTest::newRow("the third") << u"?i=2"_s << 2;
    }
    void startImage() {
        QFETCH(QString, query);
        QFETCH(int, current);
        GalleryStand stand;
        // The title must be in place before the route opens.
        stand.titles.insert(GalleryStand::kAlias, test::titleWithImages(u"Một Phim"_s, test::standInImages(stand.server(), 4)));
        stand.openAt(Routes::movieGallery(GalleryStand::kAlias) + query);
        QTRY_COMPARE(stand.state()->status(), u"ready"_s);
        QCOMPARE(stand.state()->currentIndex(), current);
        // The counter is one-based: index 3 reads "(4/4)".
        QCOMPARE(stand.text(u"gallery-counter"_s), u"(%1/4)"_s.arg(current + 1));
        QQuickItem* pager = stand.find(u"gallery-pager"_s);
        // Pages lie side by side, each as wide as the pager, so page 2 starts at twice its width.
        // The scroll position may follow the index later, hence the wait.
        QTRY_COMPARE(pager->property("contentX").toReal(), current * pager->width());
        QVERIFY(stand.find(u"gallery-thumb-frame"_s));
        QCOMPARE(stand.enabled(u"gallery-previous"_s), current > 0);
        QCOMPARE(stand.enabled(u"gallery-next"_s), current < 3);
    }

    void oneImageHasBothArrowsOff() {
        GalleryStand stand;
        stand.openGallery(1, 0);
        QVERIFY(!stand.enabled(u"gallery-previous"_s));
        QVERIFY(!stand.enabled(u"gallery-next"_s));
        // The count goes by the start of the name, so it takes in the frame around the current
        // thumbnail as well; subtracting it leaves the one thumbnail.
        QCOMPARE(stand.shownCount(u"gallery-thumb-"_s) - stand.shownCount(u"gallery-thumb-frame"_s), 1);
        QCOMPARE(stand.text(u"gallery-kind"_s), u"Poster"_s);
        // The keys have to respect the ends as well, not just the two buttons.
        stand.key(Qt::Key_Right);
        stand.key(Qt::Key_Left);
        QCOMPARE(stand.state()->currentIndex(), 0);
    }

    // Image 2 turned, image 3 zoomed: both kept while moving; Reset on image 2 clears only image 2.
    void turnsAndZoomStayWithTheirImage() {
        GalleryStand stand;
        stand.openGallery(4, 1);
        stand.key(Qt::Key_R);
        QCOMPARE(stand.look(1).value(u"quarterTurns"_s).toInt(), 1);
        stand.key(Qt::Key_Right);
        // Wait for the move before zooming, or the key could still reach the image being left.
        QTRY_COMPARE(stand.state()->currentIndex(), 2);
        stand.key(Qt::Key_Plus);
        stand.click(u"gallery-tool-flip-h"_s);
        // One press of Plus takes 1.0 to 1.25, and the flip made after it leaves the scale alone.
        QCOMPARE(stand.look(2).value(u"scale"_s).toDouble(), 1.25);
        stand.key(Qt::Key_Left);
        QTRY_COMPARE(stand.state()->currentIndex(), 1);
        QCOMPARE(stand.look(1).value(u"quarterTurns"_s).toInt(), 1);
        // The picture is looked up inside its own page, so that one of the same name on another
        // page is not taken for it.
        QQuickItem* page = stand.find(u"gallery-page-1"_s);
        QVERIFY(page);
        // One quarter turn is drawn as 90 degrees.
        QCOMPARE(test::findVisibleItem(page, u"gallery-picture"_s)->rotation(), 90.0);

        // Adds a zoom to the turn already there, so Reset has two things to clear.
        stand.key(Qt::Key_Plus);
        stand.click(u"gallery-tool-reset"_s);
        // The whole map is compared, so any flip, turn or scale left behind on image 2, or lost on
        // image 3, fails the case.
        QCOMPARE(stand.look(1), (QVariantMap{{u"quarterTurns"_s, 0}, {u"flipH"_s, false}, {u"flipV"_s, false}, {u"scale"_s, 1.0}}));
        QCOMPARE(stand.look(2), (QVariantMap{{u"quarterTurns"_s, 0}, {u"flipH"_s, true}, {u"flipV"_s, false}, {u"scale"_s, 1.25}}));
    }

    // The pill, and on the phone the drag hint with its "Đặt lại", only above 1.02.
    void zoomShowsOnlyAboveOnePointOTwo_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::newRow("desktop") << layout::DeviceKind::desktop;
        QTest::newRow("phone") << layout::DeviceKind::handheld;
    }
    void zoomShowsOnlyAboveOnePointOTwo() {
        QFETCH(layout::DeviceKind, kind);
        const bool phone = kind == layout::DeviceKind::handheld;
        GalleryStand stand(kind);
        stand.openGallery(3, 1, phone ? QSize(400, 800) : QSize(1280, 800));
        const QString landscape = u"Ảnh ngang vừa chiều rộng · vuốt trái/phải để đổi ảnh · chụm hai ngón hoặc chạm đúp để phóng to"_s;
        QVERIFY(!stand.find(u"gallery-zoom-pill"_s));
        if (phone) QCOMPARE(stand.text(u"gallery-hint-text"_s), landscape);
        // The limit itself does not count: 1.02 shows no pill, 1.021 does.
        stand.state()->setScaleAt(1, 1.02);
        QVERIFY(!stand.find(u"gallery-zoom-pill"_s));
        stand.state()->setScaleAt(1, 1.021);
        QVERIFY(stand.find(u"gallery-zoom-pill"_s));
        // The Equal key zooms in like Plus. The step up from 1.021 is shown with one decimal, as
        // 1.3x.
        stand.key(Qt::Key_Equal);
        QCOMPARE(stand.find(u"gallery-zoom-pill"_s)->childItems().value(0)->property("text").toString(), u"1.3x"_s);
        if (phone) {
            QCOMPARE(stand.text(u"gallery-hint-text"_s), u"Kéo bằng một ngón để xem phần khác của ảnh"_s);
            stand.click(u"gallery-hint-reset"_s);
            QVERIFY(!stand.find(u"gallery-zoom-pill"_s));
            QCOMPARE(stand.text(u"gallery-hint-text"_s), landscape);
            // Image 1 is a banner and image 0 the poster, so moving left changes the hint from the
            // landscape text to the portrait one.
            stand.key(Qt::Key_Left);
            QTRY_COMPARE(stand.text(u"gallery-hint-text"_s), u"Ảnh dọc vừa chiều cao, hai bên chừa nền đen"_s);
        }
        // More presses than there are steps to undo: the scale stops at 1.0 and does not go below.
        // The phone has already been reset and checks the lower end only.
        stand.key(Qt::Key_Minus, 3);
        QCOMPARE(stand.state()->currentScale(), 1.0);
    }

    // Opened directly (the title page is then made under it), Escape and the close button lead to the title
    // page; opened from it, back to it.
    void closingLeadsToTheTitlePage_data() {
        QTest::addColumn<bool>("fromTitle");
        QTest::addColumn<bool>("escape");
        QTest::newRow("direct, Escape") << false << true;
        QTest::newRow("direct, close button") << false << false;
        QTest::newRow("from the title, Escape") << true << true;
    }
    void closingLeadsToTheTitlePage() {
        QFETCH(bool, fromTitle);
        QFETCH(bool, escape);
        GalleryStand stand;
        stand.openGallery(2, 0);
        if (fromTitle) {
            // go() puts the title page in place of the open gallery; push() then lays a second
            // gallery on top of it, so closing has a page to return to.
            stand.appRouter->go(Routes::movie(GalleryStand::kAlias));
            stand.appRouter->push(Routes::movieGallery(GalleryStand::kAlias, 1), QJSValue());
            // There may be no gallery state for a moment while the pages change, and -1 keeps the
            // wait going. Index 1 also tells the new gallery from the first one, which was at 0.
            QTRY_COMPARE(stand.state() ? stand.state()->currentIndex() : -1, 1);
        }
        if (escape) stand.key(Qt::Key_Escape);
        else stand.click(u"gallery-close"_s);
        QTRY_VERIFY(stand.onTitlePage());
    }

    // While the save question is open a second press does nothing; each outcome has its message, whatever
    // image is shown by then, and the name is the one of the image current when the save began.
    void oneSaveAtATime_data() {
        QTest::addColumn<GallerySaveStatus>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << GallerySaveStatus::saved << u"Đã lưu ảnh"_s;
        QTest::newRow("cancelled") << GallerySaveStatus::cancelled << u"Đã hủy lưu ảnh"_s;
        QTest::newRow("failed") << GallerySaveStatus::failed << u"Không lưu được ảnh. Vui lòng thử lại."_s;
        QTest::newRow("unsupported") << GallerySaveStatus::unsupported << u"Thiết bị này chưa hỗ trợ lưu ảnh."_s;
    }
    void oneSaveAtATime() {
        QFETCH(GallerySaveStatus, status);
        QFETCH(QString, message);
        GalleryStand stand;
        stand.openGallery(3, 1);
        stand.click(u"gallery-save"_s);
        // The stand's saver notes the request and gives no result until answered() is emitted,
        // which keeps the save question open for as long as the case needs.
        QTRY_COMPARE(stand.saver.asked.size(), 1);
        // File names count from one: index 1 gives "mot-phim-2.jpg".
        QVERIFY(stand.saver.asked.first().endsWith(u" mot-phim-2.jpg"_s));
        stand.click(u"gallery-save"_s);
        // Moves on while the question is open, so that the message has to appear over another
        // image than the one being saved.
        stand.key(Qt::Key_Right);
        QTRY_COMPARE(stand.state()->currentIndex(), 2);
        // Still one request; the wait for the move has given the second click time to take effect.
        QCOMPARE(stand.saver.asked.size(), 1);
        QVERIFY(!stand.find(u"kx-snack-bar"_s));
        emit stand.saver.answered(status);
        QTRY_COMPARE(stand.text(u"kx-snack-bar"_s), message);
        // The flag must drop with the answer, whatever the outcome, or the next press would be
        // ignored.
        QVERIFY(!stand.state()->saving());
        stand.click(u"gallery-save"_s);
        QTRY_COMPARE(stand.saver.asked.size(), 2);
        QVERIFY(stand.saver.asked.last().endsWith(u" mot-phim-3.jpg"_s));
        // Ends the second save too, before the stand is destroyed.
        emit stand.saver.answered(GallerySaveStatus::cancelled);
    }

    void tvEndsStayPut() {
        GalleryStand stand(layout::DeviceKind::tv);
        stand.openGallery(3, 0, kTv);
        // Keys go to the focused item, so the viewer must have the focus before the first press.
        QTRY_COMPARE(stand.focusedName(), u"tv-gallery-viewer"_s);
        QCOMPARE(stand.text(u"tv-gallery-counter"_s), u"· 1/3"_s);
        QVERIFY(!stand.enabled(u"tv-gallery-previous"_s));
        // At the end the arrow is dimmed but stays visible, so it can still be found by name.
        QCOMPARE(stand.find(u"tv-gallery-previous"_s)->opacity(), 0.35);
        stand.key(Qt::Key_Left);
        QCOMPARE(stand.state()->currentIndex(), 0);
        stand.key(Qt::Key_Right, 2);
        QCOMPARE(stand.state()->currentIndex(), 2);
        QCOMPARE(stand.text(u"tv-gallery-counter"_s), u"· 3/3"_s);
        QVERIFY(!stand.enabled(u"tv-gallery-next"_s));
        // A press beyond the last image does not wrap round to the first.
        stand.key(Qt::Key_Right);
        QCOMPARE(stand.state()->currentIndex(), 2);
        // Moving between images leaves the route as it was opened.
        QCOMPARE(stand.location(), Routes::movieGallery(GalleryStand::kAlias));
    }

    // The poster full height, the banner full width, each centred in the area above the dots' strip.
    void tvImagesFitByKind() {
        GalleryStand stand(layout::DeviceKind::tv);
        stand.openGallery(2, 0, kTv);
        QQuickItem* area = stand.find(u"tv-gallery-viewer"_s);
        QQuickItem* poster = stand.find(u"tv-gallery-picture"_s);
        // The dots' strip takes 36 off the height and the poster keeps 2:3. In an area 720 high it
        // would be 684 high and 456 wide.
        QCOMPARE(poster->height(), area->height() - 36);
        QCOMPARE(poster->width(), (area->height() - 36) * 2 / 3);
        QCOMPARE(stand.text(u"tv-gallery-kind"_s), u"Poster"_s);
        stand.key(Qt::Key_Right);
        // The pointer still holds after the move: the same item now shows the banner.
        QCOMPARE(poster->width(), area->width());
        // The banner is 16:9 but never higher than the room above the dots. At 1280 wide it would
        // be 720 high; an area of 720 leaves 684, so 684 is taken.
        QCOMPARE(poster->height(), std::min(area->width() * 9 / 16, area->height() - 36));
        QCOMPARE(stand.text(u"tv-gallery-kind"_s), u"Banner"_s);
    }

    void tvKeepsItsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Down") << int(Qt::Key_Down);
    }
    void tvKeepsItsKeys() {
        QFETCH(int, key);
        GalleryStand stand(layout::DeviceKind::tv);
        stand.openGallery(3, 1, kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-gallery-viewer"_s);
        // Pressed twice, so that if the first press moved the focus, the second would act on the
        // wrong item and show it.
        stand.key(key, 2);
        QCOMPARE(stand.focusedName(), u"tv-gallery-viewer"_s);
        QCOMPARE(stand.state()->currentIndex(), 1);
        QCOMPARE(stand.location(), Routes::movieGallery(GalleryStand::kAlias, 1));
    }

    void tvBackClosesFromEveryState_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("key");
        // This row gives the stand neither a title nor a failure, so the gallery stays at loading.
        // The shape's name is also the status that the case waits for.
        QTest::newRow("loading, Escape") << u"loading"_s << int(Qt::Key_Escape);
        QTest::newRow("error, Back") << u"error"_s << int(Qt::Key_Back);
        QTest::newRow("empty, Escape") << u"empty"_s << int(Qt::Key_Escape);
        QTest::newRow("viewer, Back") << u"ready"_s << int(Qt::Key_Back);
        QTest::newRow("viewer, Escape") << u"ready"_s << int(Qt::Key_Escape);
    }
    void tvBackClosesFromEveryState() {
        QFETCH(QString, shape);
        QFETCH(int, key);
        GalleryStand stand(layout::DeviceKind::tv);
        if (shape == u"error"_s)
            stand.failures.insert(GalleryStand::kAlias, network::ApiException(u"NETWORK"_s, u"Không có kết nối mạng."_s));
        if (shape == u"empty"_s) stand.titles.insert(GalleryStand::kAlias, test::titleWithImages(u"Một Phim"_s, {}));
        if (shape == u"ready"_s)
            stand.titles.insert(GalleryStand::kAlias, test::titleWithImages(u"Một Phim"_s, test::standInImages(stand.server(), 2)));
        stand.openAt(Routes::movieGallery(GalleryStand::kAlias), kTv);
        QTRY_COMPARE(stand.state()->status(), shape);
        if (shape == u"error"_s) QVERIFY(stand.showsText(u"Không có kết nối mạng"_s));
        // A title without images still has its name on the page.
        if (shape == u"empty"_s) QCOMPARE(stand.text(u"tv-gallery-title"_s), u"Một Phim"_s);
        stand.key(key);
        QTRY_VERIFY(stand.onTitlePage());
    }

    void tvTwentyDotsShrinkToFit() {
        GalleryStand stand(layout::DeviceKind::tv);
        stand.openGallery(20, 19, QSize(520, 400));
        QQuickItem* viewer = stand.find(u"tv-gallery-viewer"_s);
        QQuickItem* dots = stand.find(u"tv-gallery-dots"_s);
        QCOMPARE(stand.shownCount(u"tv-gallery-dot-"_s), 20);
        // The dot of the current image is 26 wide, the others 10.
        QCOMPARE(stand.find(u"tv-gallery-dot-19"_s)->width(), 26.0);
        // Nineteen dots of 10, the current one of 26 and nineteen gaps of 8: 190 + 26 + 152 = 368.
        // The implicit width leaves the scale out, so this holds although the strip is shrunk.
        QCOMPARE(dots->implicitWidth(), 19 * 10 + 26 + 19 * 8.0);
        QVERIFY(dots->scale() < 1);
        // Mapping to the viewer takes the scale in, so this is the strip as drawn, and it must lie
        // between the viewer's left and right edges.
        const QRectF shown = dots->mapRectToItem(viewer, dots->boundingRect());
        QVERIFY2(shown.left() >= 0 && shown.right() <= viewer->width(), qPrintable(u"%1 %2"_s.arg(shown.left()).arg(shown.right())));
    }
};

QTEST_MAIN(TestGalleryViews)
#include "tst_gallery_views.moc"
