// Whether a take-over push stops this device's playback: the one rule the realtime event and the playback
// session share.

#include "core/realtime/play_taken_over.h"

#include <QtTest/QtTest>

using tavirelo::realtime::PlayTakenOverEvent;
using Id = std::optional<QString>;

// Rows of device ids run through shouldStop. If a stopped device is named, playback stops only
// when it is this one; otherwise it stops unless this device did the taking over. A device that
// does not know its own id keeps playing.
class TestPlayTakenOver : public QObject {
    Q_OBJECT

private slots:
    void shouldStop_data() {
        QTest::addColumn<Id>("stopped");
        QTest::addColumn<Id>("by");
        QTest::addColumn<Id>("current");
        QTest::addColumn<bool>("stops");
        const Id self = QStringLiteral("may-nay");
        const Id other = QStringLiteral("may-khac");
        QTest::newRow("this device stopped") << self << other << self << true;
        QTest::newRow("another device stopped") << other << self << self << false;
        QTest::newRow("taken by another") << Id() << other << self << true;
        QTest::newRow("taken by this device") << Id() << self << self << false;
        // With neither device named there is nothing to rule this one out, so it stops.
        QTest::newRow("nobody named") << Id() << Id() << self << true;
        QTest::newRow("this device unknown, stopped named") << self << other << Id() << false;
        QTest::newRow("this device unknown, nothing named") << Id() << other << Id() << false;
    }
    void shouldStop() {
        QFETCH(Id, stopped);
        QFETCH(Id, by);
        QFETCH(Id, current);
        QFETCH(bool, stops);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((PlayTakenOverEvent{stopped, by}.shouldStop(current)), stops);
    }
};

QTEST_GUILESS_MAIN(TestPlayTakenOver)
#include "tst_play_taken_over.moc"
