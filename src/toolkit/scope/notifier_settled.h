#pragma once

// Waits while an async notifier's state loads, whatever its end: a change made during a build would be
// overwritten by the build's answer, so a change that awaits this starts from that answer instead. Throws
// when the notifier went away meanwhile.
//
//     co_await settled(*this);
//     const bool before = state().hasValue() && state().value();

#include "toolkit/scope/async_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace tavirelo {

template <typename T>
QCoro::Task<> settled(AsyncNotifier<T>& notifier) {
    if (!notifier.state().isLoading()) co_return;
    QPointer<QObject> alive(&notifier);
    try {
        co_await notifier.future();
    } catch (...) {
        // A failed build settles too.
    }
    if (!alive) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
}

}  // namespace tavirelo
