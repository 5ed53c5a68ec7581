// Screenshots of several episodes saved as plain files from a 1280 × 800 desktop window: the question with the
// count, size and free space, then the run's panel at the window's bottom while the first file is held back.

#include "download_handler_stand.h"
#include "qml_warnings.h"
#include "screenshot.h"

#include <QtCore/QJsonArray>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using tavirelo::test::episodeWith;
using tavirelo::test::waitForTask;

class TestPlainBatchGui : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void questionThenPanel() {
        test::DownloadHandlerStand stand(1280, layout::DeviceKind::desktop, 800);
        stand.signIn(true);
        stand.disk->answers = {qint64(100) << 30};
        stand.stand.server.admin("POST", u"/__admin/external"_s, {{"mode", "mkv"}, {"states", QJsonArray()}});
        stand.stand.server.addFault({{"path", "/media/*"}, {"kind", "stall"}, {"times", 1}});
        QList<Episode> episodes;
        for (int n = 1; n <= 120; ++n)
            episodes.append(episodeWith(test::standEpisodeId(n), u"Tập %1 - Tiêu Viêm trở lại Ô Thản thành"_s.arg(n), {u"mkv"_s},
                                        qint64(2.7 * double(qint64(1) << 30))));
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view->window()));
        auto downloading = stand.download(episodes);
        QTRY_VERIFY(stand.showsText(u"Tải 120 tập về máy?"_s));
        QTest::qWait(400);  // the dialog's entrance and the fonts settle
        QVERIFY(!test::saveScreenshot(&stand.view->window(), u"plain_batch_question"_s).isEmpty());
        stand.confirmDialog();

        QTRY_VERIFY(stand.plain().state(test::standEpisodeId(1)) &&
                    stand.plain().state(test::standEpisodeId(1))->status == external::PlainDownloadStatus::downloading);
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&stand.view->window(), u"plain_batch_panel"_s).isEmpty());
        // The panel: wholly in the window, at its bottom, clear of the edges; its line cut only by its own elision.
        QQuickItem* panel = stand.view->findShown(u"plain-batch-panel"_s);
        QVERIFY(panel);
        const QRectF box = panel->mapRectToScene(panel->boundingRect());
        QVERIFY2(QRectF(16, 0, 1248, 800 - 24).contains(box), qPrintable(u"%1,%2 %3×%4"_s.arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(box.bottom() > 700);
        QCOMPARE(stand.textOf(u"plain-batch-heading"_s), u"Đang tải 36 tập về dạng .mkv, lần lượt từng tập"_s);
        // The percent moves with the download: only its form is fixed.
        const QString line = stand.textOf(u"plain-batch-line"_s);
        QVERIFY2(QRegularExpression(u"^Tập 1/36 · Tập 1 - Tiêu Viêm trở lại Ô Thản thành · \\d{1,3}%$"_s).match(line).hasMatch(), qPrintable(line));
        QVERIFY(!stand.view->findShown(u"plain-batch-line"_s)->property("truncated").toBool());

        stand.view->click(u"plain-batch-stop"_s);
        waitForTask(std::move(downloading));
        QVERIFY(!stand.shows(u"plain-batch-panel"_s));
    }
};

QTEST_MAIN(TestPlainBatchGui)
#include "tst_plain_batch_gui.moc"
