// Screenshots of the TV download dialogs on the TV layout at 1280 × 720, over a page: the location picker
// ("tv_confirm_download.png", the preferred location focused and lit) and the no-space dialog with every kind
// of choice ("tv_no_space.png").
#include "tv_dialog_samples.h"
#include "app/app_fonts.h"
#include "core/layout/layout_providers.h"
#include "features/downloads/tv/qml_tv_downloads_dialogs.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "toolkit/async/detached.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads::tv;
using namespace Qt::StringLiterals;

namespace {

// Loaded as the view's root and stretched to the window, so the screenshots show the dialogs over
// real content.
const QByteArray kPage = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: KxTheme.background
    Text {
        x: 64; y: 48
        text: "Đấu Phá Thương Khung"
        color: KxTheme.textPrimary
        font.family: "BeVietnamPro"
        font.pixelSize: 40
        font.weight: Font.ExtraBold
    }
}
)";

}  // namespace

// Both tests share one window, so each closes its dialog with Back and waits until it has gone;
// otherwise it would show in the next screenshot.
class TestTvDownloadDialogsGui : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SnippetView> view_;
    // Built on the view's root item, hence created after the view and released before it.
    std::unique_ptr<QmlTvDownloadsDialogs> dialogs_;

    // The named button has focus and its light fill has settled.
    bool focusedAndLight(const QString& name) {
        // Polled by the tests, so a button that does not exist yet gives false instead of failing.
        QQuickItem* button = view_->findShown(name);
        if (!button || !button->hasActiveFocus()) return false;
        const auto* fill = button->property("contentItem").value<QQuickItem*>();
        const auto* background = button->property("background").value<QQuickItem*>();
        // The fill is read from the background, or from the content item when the button has no
        // background.
        const QQuickItem* filled = background ? background : fill;
        // The exact colour is only reached when the fill has stopped changing, which keeps
        // half-changed frames out of the screenshot.
        return filled && filled->property("color").value<QColor>() == QColor(u"#f4f2ed"_s);
    }

private slots:
    void initTestCase() {
        loadAppFonts();
        view_ = std::make_unique<test::SnippetView>(
            kPage, test::SnippetOptions{.size = {1280, 720},
                                        .overrides = std::vector<ProviderOverride>{
                                            layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::tv)},
                                        .rootFillsWindow = true});
        dialogs_ = std::make_unique<QmlTvDownloadsDialogs>(view_->root(), nullptr);
        // Items get active focus only in an active window; without this the focus checks would
        // time out.
        view_->window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view_->window()));
    }

    void confirmDownload() {
        // The answer is dropped: only the picture matters here.
        runDetached(dialogs_->pickLocation(test::samplePicker()));
        QTRY_VERIFY(focusedAndLight(u"tv-download-to-internal"_s));
        QVERIFY(!test::saveScreenshot(&view_->window(), u"tv_confirm_download"_s).isEmpty());
        QTest::keyClick(&view_->window(), Qt::Key_Back);
        QTRY_VERIFY(!view_->findShown(u"tv-confirm-download"_s));
    }

    void noSpace() {
        runDetached(dialogs_->showNoSpace(test::sampleNoSpace()));
        QTRY_VERIFY(focusedAndLight(u"tv-nospace-option-0"_s));
        QVERIFY(!test::saveScreenshot(&view_->window(), u"tv_no_space"_s).isEmpty());
        QTest::keyClick(&view_->window(), Qt::Key_Back);
        QTRY_VERIFY(!view_->findShown(u"tv-no-space"_s));
    }

    void cleanupTestCase() {
        // The dialogs go first, while the root item they were built on still exists.
        dialogs_.reset();
        view_.reset();
    }
};

QTEST_MAIN(TestTvDownloadDialogsGui)
#include "tst_tv_download_dialogs_gui.moc"
