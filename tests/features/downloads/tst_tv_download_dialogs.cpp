// The TV download dialogs in a window, driven by the remote's keys: the picker's cards and buttons, which
// button has focus first, the lit card following focus, the answer mapped back to the plan or the choice, and
// Back closing with none; the listener around a page showing the no-space dialog for a paused download.
#include "download_engine_scope.h"
#include "listed_locations.h"
#include "tv_dialog_samples.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/downloads/tv/qml_tv_downloads_dialogs.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::downloads::tv;
using namespace Qt::StringLiterals;

namespace {

// The dialog's answer, kept where a window that goes can still write it.
template <typename T>
QCoro::Task<> keepAnswer(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> answer) {
    *answer = co_await std::move(task);
}

struct Window {
    test::SnippetView view{"import QtQuick\nItem {}\n",
                           {.size = {1280, 720}, .overrides = std::vector<ProviderOverride>{}, .rootFillsWindow = true}};
    QmlTvDownloadsDialogs dialogs{view.root(), nullptr};

    QQuickItem* shown(const QString& name) { return view.findShown(name); }
    bool focused(const QString& name) {
        QQuickItem* item = shown(name);
        return item && item->hasActiveFocus();
    }
    bool lit(const QString& id) { return shown(u"tv-plan-"_s + id)->property("lit").toBool(); }
    void press(Qt::Key key) { QTest::keyClick(&view.window(), key); }
};

}  // namespace

class TestTvDownloadDialogs : public QObject {
    Q_OBJECT

private slots:
    void pickerFocusFollowsTheKeys() {
        Window window;
        const TvConfirmDownloadModel model = test::samplePicker(40 * kGiB);
        auto answer = std::make_shared<std::optional<std::optional<TvLocationPlan>>>();
        runDetached(keepAnswer(window.dialogs.pickLocation(model), answer));

        // Every location has its card; buttons only where the episode fits, the most room left first.
        QTRY_VERIFY(window.focused(u"tv-download-to-internal"_s));
        QVERIFY(window.shown(u"tv-plan-sd:/the"_s));
        QVERIFY(window.shown(u"tv-download-to-sd:/the"_s));  // unknown free space fits
        QVERIFY(window.lit(u"internal"_s));
        QVERIFY(!window.lit(u"sd:/usb"_s));
        window.press(Qt::Key_Left);
        QTRY_VERIFY(window.focused(u"tv-download-to-sd:/usb"_s));
        QVERIFY(window.lit(u"sd:/usb"_s));
        QVERIFY(!window.lit(u"internal"_s));
        for (int i = 0; i < 3; ++i) window.press(Qt::Key_Right);
        QTRY_VERIFY(window.focused(u"tv-download-cancel"_s));
        QVERIFY(!window.lit(u"sd:/usb"_s) && !window.lit(u"internal"_s) && !window.lit(u"sd:/the"_s));
        window.press(Qt::Key_Left);
        QTRY_VERIFY(window.focused(u"tv-download-to-sd:/the"_s));
        window.press(Qt::Key_Return);
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->value(), model.plans.at(2));
        QTRY_VERIFY(!window.shown(u"tv-confirm-download"_s));
    }

    void pickerClosedWithNone_data() {
        QTest::addColumn<bool>("nothingFits");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("first");
        QTest::newRow("Back") << false << Qt::Key_Back << u"tv-download-to-internal"_s;
        QTest::newRow("nothing fits: Hủy") << true << Qt::Key_Return << u"tv-download-cancel"_s;
    }
    void pickerClosedWithNone() {
        QFETCH(bool, nothingFits);
        QFETCH(Qt::Key, key);
        QFETCH(QString, first);
        Window window;
        auto answer = std::make_shared<std::optional<std::optional<TvLocationPlan>>>();
        runDetached(keepAnswer(window.dialogs.pickLocation(test::samplePicker(std::nullopt, nothingFits)), answer));
        QTRY_VERIFY(window.focused(first));
        QVERIFY(!window.shown(u"tv-download-to-sd:/usb"_s));  // 3.5 GB free: no room for 3 GB and the kept 1 GB
        window.press(key);
        QTRY_VERIFY(answer->has_value());
        QVERIFY(!(*answer)->has_value());
    }

    void noSpaceOptions() {
        Window window;
        const TvNoSpaceModel model = test::sampleNoSpace();
        auto answer = std::make_shared<std::optional<std::optional<TvNoSpaceChoice>>>();
        runDetached(keepAnswer(window.dialogs.showNoSpace(model), answer));
        QTRY_VERIFY(window.focused(u"tv-nospace-option-0"_s));
        QCOMPARE(window.shown(u"tv-nospace-option-2"_s)->property("label").toString(), u"Xem online, không tải"_s);
        window.press(Qt::Key_Down);
        QTRY_VERIFY(window.focused(u"tv-nospace-option-1"_s));
        window.press(Qt::Key_Return);
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->value(), TvNoSpaceChoice(TvUseLocation{model.alternatives.first()}));
    }

    // Nothing to offer: the message alone, and Back closes it.
    void noSpaceWithoutChoicesClosesWithBack() {
        Window window;
        auto answer = std::make_shared<std::optional<std::optional<TvNoSpaceChoice>>>();
        runDetached(keepAnswer(window.dialogs.showNoSpace(test::sampleNoSpace(false)), answer));
        QTRY_VERIFY(window.shown(u"tv-no-space"_s));
        QVERIFY(!window.shown(u"tv-nospace-option-0"_s));
        window.press(Qt::Key_Back);
        QTRY_VERIFY(answer->has_value());
        QVERIFY(!(*answer)->has_value());
    }

    // The listener around a page: a download paused for lack of space brings the dialog up over the page.
    // The page goes with the dialog still open (at the end here): the closing sheet raises no script error.
    void listenerShowsTheDialogOverThePage() {
        QTest::failOnWarning(QRegularExpression(u"TypeError"_s));
        auto locator = std::make_shared<test::ListedLocations>();
        test::DownloadEngineScope engine;
        engine.network.kind = offline::NetworkKind::none;
        locator->locations = {offline::StorageLocation{u"internal"_s, offline::StorageKind::internal, u"Bộ nhớ trong"_s,
                                                       engine.folder(), kGiB}};
        test::SnippetView view(
            "import QtQuick\nimport Tavirelo\n"
            "TvNoSpaceListener { child: Component { Rectangle { objectName: \"the-page\"; color: \"#203040\" } } }\n",
            {.size = {1280, 720},
             .overrides = engine.overrides({downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{u"u-minh"_s, true, false})),
                                            offline::storageLocatorProvider.overrideWithValue(
                                                std::shared_ptr<const offline::StorageLocator>(locator))}),
             .rootFillsWindow = true});
        QTRY_VERIFY(view.findShown(u"the-page"_s));
        offline::OfflineItem paused = test::engineRecord(u"e12"_s, offline::OfflineStatus::paused, u"u-minh"_s, engine.folder());
        paused.sizeBytes = 3 * kGiB;
        paused.errorCode = u"NO_SPACE"_s;
        // Written through the view's own scope, whose store the listener hears.
        test::waitForTask(ProviderScope::ofQmlObject(view.root())->read(offline::offlineStoreProvider)->put(paused));
        QTRY_VERIFY(view.findShown(u"tv-no-space"_s));
        QVERIFY(view.findShown(u"the-page"_s)->isVisible());
    }
};

QTEST_MAIN(TestTvDownloadDialogs)
#include "tst_tv_download_dialogs.moc"
