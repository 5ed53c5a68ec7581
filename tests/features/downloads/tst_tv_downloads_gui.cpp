// A screenshot of the downloads page on the TV layout: the storage card with its warning, the settings, the
// finished episodes and the queue, the first row's first chip focused.
#include "app/app_fonts.h"
#include "screenshot.h"
#include "tv_downloads_stand.h"

using namespace tavirelo;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::TvDownloadsStand;

namespace {

constexpr qint64 kGiB = qint64(1) << 30;
constexpr qint64 kMiB = qint64(1) << 20;

QList<OfflineItem> records() {
    OfflineItem watched = TvDownloadsStand::record(u"e7"_s, OfflineStatus::completed, 2 * kGiB + 300 * kMiB);
    watched.meta.insert(u"positionSec"_s, 1400);
    OfflineItem half = TvDownloadsStand::record(u"e8"_s, OfflineStatus::completed, 2 * kGiB + 700 * kMiB);
    half.meta.insert(u"positionSec"_s, 650);
    OfflineItem failed = TvDownloadsStand::record(u"e11"_s, OfflineStatus::failed, 2 * kGiB);
    failed.errorMessage = u"Máy chủ phim từ chối link tải."_s;
    return {watched, half, TvDownloadsStand::record(u"e9"_s, OfflineStatus::queued, 3 * kGiB, kGiB + 200 * kMiB),
            TvDownloadsStand::record(u"e10"_s, OfflineStatus::queued, 3 * kGiB), failed};
}

}  // namespace

class TestTvDownloadsGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(loadAppFonts()); }

    void page() {
        TvDownloadsStand stand({.records = records(),
                                .locations = {TvDownloadsStand::internal(QString(), 5 * kGiB + 300 * kMiB)},
                                .night = DownloadWindow{1320, 360}});
        QTRY_VERIFY(stand.shown(u"tv-space-alert-low"_s));
        QTRY_VERIFY(stand.shown(u"tv-queue-e9_1080p"_s));
        QTRY_COMPARE(stand.focusedLabel(), u"Xóa"_s);
        QTest::qWait(800);  // fonts and pictures settle
        QVERIFY(!test::saveScreenshot(&stand.view.window(), u"tv_downloads"_s).isEmpty());
    }
};

QTEST_MAIN(TestTvDownloadsGui)
#include "tst_tv_downloads_gui.moc"
