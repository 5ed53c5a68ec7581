// The program's start, host and module as shipped, up to its first frame: libmpv is not in the process
// then (the first player opens it), while the module is.

#include "isolated_home.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

class TestStartupWithoutLibmpv : public QObject {
    Q_OBJECT
private slots:
    void firstFrameWithoutLibmpv() {
        const tavirelo::test::IsolatedHome home;
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("TAVIRELO_BINARY_DIR") + QStringLiteral("/src/host/tavirelo"));
        QByteArray output;
        QTRY_VERIFY2_WITH_TIMEOUT((output += program.readAll()).contains("host: đã vẽ khung hình đầu tiên"),
                                  output.constData(), 30000);
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        program.kill();
        program.waitForFinished();
        QVERIFY(mapped.contains("/libtavirelo_app.so"));
        QVERIFY2(!mapped.contains("/libmpv."), "libmpv is mapped at the first frame");
    }
};

QTEST_GUILESS_MAIN(TestStartupWithoutLibmpv)
#include "tst_startup_without_libmpv.moc"
