/*
 * Routes the failure of a detached task to its handler or to the log; the catch-all keeps a
 * throwing handler from ending the program through noexcept.
 */
#include "toolkit/async/detached.h"

#include "toolkit/async/errors.h"

#include <QtCore/QDebug>

namespace tavirelo::detail {

void reportDetachedFailure(const std::exception_ptr& error, const DetachedErrorHandler& onError) noexcept {
    try {
        if (onError) {
            onError(error);
            return;
        }
        qWarning().noquote() << "tác vụ nền lỗi:" << describeError(error);
    } catch (...) {
        qCritical().noquote() << "tác vụ nền: bộ xử lý lỗi ném lỗi:" << describeError(std::current_exception());
    }
}

}  // namespace tavirelo::detail
