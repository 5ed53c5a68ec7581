// Two real starts of the program: the second brings the first forward and ends with 0.

#include "isolated_home.h"

#include <QtCore/QProcess>
#include <QtTest/QtTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondStartActivatesTheFirstAndExitsZero() {
        const QString program = qEnvironmentVariable("TAVIRELO_BINARY_DIR") + QStringLiteral("/src/host/tavirelo");
        QVERIFY2(QFileInfo::exists(program), qPrintable(program));
        const tavirelo::test::IsolatedHome home;  // the started programs inherit it

        QProcess first;
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QByteArray firstOutput;
        auto collect = [&] { firstOutput += first.readAll(); return firstOutput; };
        QTRY_VERIFY_WITH_TIMEOUT(collect().contains("host: đã vẽ khung hình đầu tiên"), 20000);

        QProcess second;
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(collect().contains("host: đưa cửa sổ chính lên trước"), 5000);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(5000));

        // With the first gone, a new start is the first instance again.
        QProcess next;
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start(program, {});
        QByteArray nextOutput;
        QTRY_VERIFY_WITH_TIMEOUT((nextOutput += next.readAll()).contains("host: đã vẽ khung hình đầu tiên"), 20000);
        next.terminate();
        QVERIFY(next.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
