// The pipe from a receiving thread to consumers on threads of their own: every byte reaches each consumer in
// order whatever the pieces' sizes, and a consumer that fails stops the writer and the pipe.

#include "core/transfer/block_pipe.h"
#include "task_wait.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <thread>

using namespace tavirelo::transfer;
using tavirelo::test::waitForTask;

class TestBlockPipe : public QObject {
    Q_OBJECT

private slots:
    void everyConsumerTakesEveryByteInOrder() {
        QByteArray sent(3 * 1000 * 1000 + 17, Qt::Uninitialized);
        for (qsizetype i = 0; i < sent.size(); ++i) sent[i] = char(i * 7919 % 251);
        QByteArray first;
        QByteArray second;
        BlockPipe pipe({[&](const char* data, qint64 size) { first.append(data, size); return true; },
                        [&](const char* data, qint64 size) {
                            std::this_thread::sleep_for(std::chrono::microseconds(50));  // a slower consumer holds the writer back
                            second.append(data, size);
                            return true;
                        }},
                       4096, 3);
        // Pieces of every size, some larger than a block, from a thread of their own as a transfer writes.
        bool accepted = true;
        std::thread writer([&] {
            QRandomGenerator sizes(7);
            for (qsizetype at = 0; at < sent.size() && accepted;) {
                const qsizetype size = qMin<qsizetype>(sizes.bounded(1, 10000), sent.size() - at);
                accepted = pipe.write(sent.constData() + at, size);
                at += size;
            }
        });
        writer.join();
        QVERIFY(accepted);
        QVERIFY(waitForTask(pipe.close()));
        QVERIFY(first == sent);
        QVERIFY(second == sent);
    }

    void aFailingConsumerStopsThePipe() {
        qint64 taken = 0;
        BlockPipe pipe({[&](const char*, qint64 size) {
                            taken += size;
                            return taken < 3 * 4096;
                        },
                        [](const char*, qint64) { return true; }},
                       4096, 2);
        const QByteArray block(4096, 'x');
        int accepted = 0;
        std::thread writer([&] {
            while (accepted < 1000 && pipe.write(block.constData(), block.size())) ++accepted;
        });
        writer.join();
        QVERIFY(accepted < 1000);
        QVERIFY(!waitForTask(pipe.close()));
        QCOMPARE(taken, qint64(3 * 4096));
    }
};

QTEST_MAIN(TestBlockPipe)
#include "tst_block_pipe.moc"
