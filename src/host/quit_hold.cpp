/*
 * Intercepts the application's Quit event, runs the module's handler and ends the loop from end(),
 * reached by the handler's callback or the deadline, whichever comes first. The begun_ and ended_
 * flags make each step happen once.
 */
#include "host/quit_hold.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>

namespace tavirelo::host {

QuitHold::QuitHold(std::chrono::milliseconds limit, QObject* parent) : QObject(parent), limit_(limit) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { end("hết thời gian chờ"); });
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitHold::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || !handler_ || ended_)
        return false;
    begin();
    // Consuming the event keeps the loop running; repeated requests are swallowed too until end()
    // has run.
    return true;
}

void QuitHold::begin() {
    if (begun_)
        return;
    begun_ = true;
    qInfo().noquote() << "host: kết thúc phiên làm việc trước khi thoát";
    deadline_.start(limit_);
    // The handler may keep its callback longer than this object lives; the guarded pointer makes a
    // late call harmless.
    const QPointer<QuitHold> self(this);
    handler_([self] {
        if (self)
            self->end("xong");
    });
}

void QuitHold::end(const char* why) {
    if (ended_)
        return;
    ended_ = true;
    deadline_.stop();
    qInfo().noquote() << QStringLiteral("host: thoát (%1)").arg(QString::fromUtf8(why));
    QCoreApplication::exit(0);
}

void QuitHold::quitAndWait() {
    QCoreApplication::quit();
    // The handler may have finished inside quit(), or no hold began and end() would not be coming.
    if (!begun_ || ended_)
        return;
    // QCoreApplication::exit ends this loop along with the main one.
    QEventLoop loop;
    loop.exec();
}

}  // namespace tavirelo::host
