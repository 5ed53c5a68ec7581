// The external-player sheet against the local stand-in: what it shows for an MKV and an HLS link, the address
// it copies, the link's refusal, and the server preparation it follows on the virtual clock until the file is
// ready, the connection is lost or the time is up.

#include "external_sheet_stand.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>

using namespace tavirelo;
using test::ExternalSheetStand;

namespace {

// Lets virtual time pass whenever the sheet waits between two status requests.
struct ClockPump {
    QTimer timer;
    ClockPump(VirtualClock& clock, std::chrono::seconds step) {
        QObject::connect(&timer, &QTimer::timeout, &timer, [&clock, step] {
            if (clock.activeTimers() > 0) clock.advance(step);
        });
        timer.start(5);
    }
};

}  // namespace

class TestExternalPlayerSheet : public QObject {
    Q_OBJECT

private slots:
    void anMkvLinkIsCopiedAsItIs() {
        ExternalSheetStand t;
        t.setMode("mkv");
        t.open();
        QTRY_VERIFY(t.shown("external-copy"));
        QVERIFY(!t.shown("external-prepare"));
        QVERIFY(!t.shown("external-prepared"));
        QVERIFY(t.shown("external-open-vlc"));
        QMetaObject::invokeMethod(t.model(), "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), t.stand.server.httpsBase().toString() + "/media/episode.mkv");
        QCOMPARE(t.text("external-note"), "Đã sao chép link (dùng được trong 6 giờ)");
        // Retrying clears the note.
        QMetaObject::invokeMethod(t.model(), "load");
        QTRY_VERIFY(t.shown("external-copy"));
        QVERIFY(!t.shown("external-note"));
    }

    void aPreparedCopyIsHandedOut() {
        ExternalSheetStand t;
        t.setMode("hls");  // the preparation answers "xong"
        t.open();
        QTRY_VERIFY(t.shown("external-prepared"));
        QVERIFY(!t.shown("external-prepare"));
        QCOMPARE(t.stand.server.lastRequest(t.remuxPath()).value("query").toString(), "kiemtra=1");
        QMetaObject::invokeMethod(t.model(), "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), t.stand.server.httpsBase().toString() + t.remuxPath());
    }

    void aViewerWithoutVipIsToldSo() {
        ExternalSheetStand t;
        t.stand.signIn(QString::fromLatin1(test::DevServer::freeUserId));
        t.open();
        QTRY_COMPARE(t.text("external-error"), "Cần gói VIP để xem bằng player ngoài.");
        QVERIFY(t.shown("external-retry"));
        QVERIFY(!t.shown("external-copy"));
    }

    void preparationIsFollowedUntilReady() {
        ExternalSheetStand t;
        t.setMode("hls", {QJsonObject{{"state", "cho"}}, QJsonObject{{"state", "cho"}}, QJsonObject{{"state", "dang-ghep"}, {"percent", 40}},
                          QJsonObject{{"state", "xong"}}});
        t.open();
        QTRY_VERIFY(t.shown("external-prepare-progress"));  // the check found it queued: the sheet follows it
        ClockPump pump(t.clock, std::chrono::seconds(2));
        QTRY_VERIFY(t.shown("external-prepared"));
        QVERIFY(!t.shown("external-prepare"));
    }

    void preparationEnds_data() {
        QTest::addColumn<QJsonArray>("states");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("stepSec");
        QTest::addColumn<QString>("error");
        QTest::newRow("five failed requests") << QJsonArray{QJsonObject{{"state", "cho"}}} << 6 << 2
                                              << "Mất kết nối khi chuẩn bị file. Thử lại.";
        QTest::newRow("past 2700 s") << QJsonArray{QJsonObject{{"state", "cho"}}} << 0 << 700
                                     << "Chuẩn bị file quá lâu. Thử lại sau.";
        QTest::newRow("switched off") << QJsonArray{QJsonObject{{"state", "cho"}}, QJsonObject{{"state", "tat"}}} << 0 << 2
                                      << "Máy chủ chưa sẵn sàng chuẩn bị file. Thử lại sau.";
    }
    void preparationEnds() {
        QFETCH(QJsonArray, states);
        QFETCH(int, failures);
        QFETCH(int, stepSec);
        QFETCH(QString, error);
        ExternalSheetStand t;
        t.setMode("hls", states);
        t.open();
        QTRY_VERIFY(t.shown("external-prepare-progress"));
        if (failures > 0) t.stand.server.addFault({{"path", "/remux/*"}, {"kind", "status"}, {"status", 500}, {"times", failures}});
        ClockPump pump(t.clock, std::chrono::seconds(stepSec));
        QTRY_COMPARE(t.text("external-prepare-error"), error);
        QVERIFY(t.shown("external-prepare-start"));
    }

    void fourFailedRequestsKeepFollowing() {
        ExternalSheetStand t;
        t.setMode("hls", {QJsonObject{{"state", "cho"}}, QJsonObject{{"state", "xong"}}});
        t.open();
        QTRY_VERIFY(t.shown("external-prepare-progress"));
        t.stand.server.addFault({{"path", "/remux/*"}, {"kind", "status"}, {"status", 500}, {"times", 4}});
        ClockPump pump(t.clock, std::chrono::seconds(2));
        QTRY_VERIFY(t.shown("external-prepared"));
    }

    void closingStopsFollowing() {
        ExternalSheetStand t;
        t.setMode("hls", {QJsonObject{{"state", "cho"}}});
        t.open();
        QTRY_VERIFY(t.shown("external-prepare-progress"));
        QMetaObject::invokeMethod(t.model(), "close");
        QTest::qWait(100);  // a request already on its way may still arrive
        const int requests = t.stand.server.requestCount(t.remuxPath());
        t.clock.advance(std::chrono::seconds(60));
        QTest::qWait(100);
        QCOMPARE(t.stand.server.requestCount(t.remuxPath()), requests);
    }

    void theDownloadIsShownAndFinishes() {
        ExternalSheetStand t;
        t.setMode("mkv");
        t.open();
        QTRY_VERIFY(t.shown("external-download-start"));
        // Where the file goes, written for this system.
        const QString folder = QDir::toNativeSeparators(t.folder.filePath(QStringLiteral("TAVIRELO")));
        QCOMPARE(t.model()->property("downloadStartSubtitle").toString(), QStringLiteral("Lưu vào thư mục ") + folder + u'.');
        QMetaObject::invokeMethod(t.model(), "download");
        QTRY_VERIFY(t.shown("external-download-done"));
        QCOMPARE(t.model()->property("downloadFilePath").toString(),
                 folder + QDir::separator() + QStringLiteral("Đấu Phá Thương Khung - Tập 1.mkv"));
        QVERIFY(t.shown("external-download-reveal"));
    }
};

QTEST_MAIN(TestExternalPlayerSheet)
#include "tst_external_player_sheet.moc"
