// The start-up steps' lines, which the start-up benchmark reads: silent unless their logging category is on,
// then one line a step with its name and its begin and end on the steady clock.

#include "toolkit/diagnostics/startup_timing.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

#include <chrono>

using namespace tavirelo;

namespace {

// Checks the start-up step lines by catching them in a Qt message handler that stands for the
// length of each test. Lines of the timing category land in captured, which the handler fills and
// the tests read. init() empties it and cleanup() puts back the earlier handler and clears the
// filter rules, so a category turned on by one test is off again in the next.
QStringList captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // Messages of other categories are dropped, not handed on to the previous handler.
    if (QByteArray(context.category) == "tavirelo.startup.timing") captured.append(message);
}

qint64 steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

class TestStartupTiming : public QObject {
    Q_OBJECT

private slots:
    void init() {
        captured.clear();
        previous_ = qInstallMessageHandler(capture);
    }
    void cleanup() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }

    void stepsAreSilentByDefault() {
        { const diagnostics::StartupStep step("fonts"); }
        // With the category off the clock answers -1, and a step reported with that begin prints
        // nothing.
        QCOMPARE(diagnostics::startupTimingNow(), -1);
        diagnostics::reportStartupStep("root view", diagnostics::startupTimingNow());
        QVERIFY(captured.isEmpty());
    }

    void aStepReportsItsNameAndSpanOnTheSteadyClock() {
        QLoggingCategory::setFilterRules(QStringLiteral("tavirelo.startup.timing.info=true"));
        // Taken before the first step and after the second, the two readings bound both spans. A
        // line in another unit or from another clock would fall outside them.
        const qint64 before = steadyNow();
        { const diagnostics::StartupStep step("secure store and device identity"); }
        diagnostics::reportStartupStep("first layout and frame", diagnostics::startupTimingNow());
        const qint64 after = steadyNow();

        QCOMPARE(captured.size(), 2);
        const QRegularExpression line(QStringLiteral("^startup-timing: (.+) (\\d+) (\\d+)$"));
        const QStringList names{"secure store and device identity", "first layout and frame"};
        for (qsizetype i = 0; i < captured.size(); ++i) {
            const QRegularExpressionMatch match = line.match(captured.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(captured.at(i)));
            QCOMPARE(match.captured(1), names.at(i));
            const qint64 begin = match.captured(2).toLongLong();
            const qint64 end = match.captured(3).toLongLong();
            QVERIFY(before <= begin && begin <= end && end <= after);
        }
    }

private:
    QtMessageHandler previous_ = nullptr;
};

QTEST_GUILESS_MAIN(TestStartupTiming)
#include "tst_startup_timing.moc"
