#pragma once

// The viewer's unread notification count, announced on change; nothing while signed out or until the
// count is known.

#include "toolkit/scope/scope.h"

namespace tavirelo {

inline const auto unreadNotificationsProvider =
    StreamProvider<qint64>(QStringLiteral("unreadNotificationsProvider"), [](Ref&, StreamSink<qint64>) {});

}  // namespace tavirelo
