/*
 * Suspends the caller until a queued call on the application object emits a signal of a local
 * object in the coroutine's frame.
 */
#include "toolkit/async/next_turn.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <QCoro/QCoroSignal>

namespace tavirelo {

namespace {

class Signal : public QObject {
    Q_OBJECT
signals:
    void fired();
};

}  // namespace

QCoro::Task<> nextTurn() {
    Signal later;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target = QPointer<Signal>(&later)] {
            // Destroying the coroutine early destroys the Signal while the call is still queued.
            if (target) emit target->fired();
        },
        Qt::QueuedConnection);
    co_await qCoro(&later, &Signal::fired);
}

}  // namespace tavirelo

#include "next_turn.moc"
