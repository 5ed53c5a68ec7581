#pragma once

// The Vietnamese texts of a failed sign-in or account operation and of a waiting time.

#include <QtCore/QString>

#include <exception>

namespace tavirelo::auth {

// A wait in words: "1 giây" (also for 0 and less), "59 giây", "2 phút" (minutes rounded up), "1 giờ",
// "1 giờ 30 phút".
QString formatWait(qint64 seconds);

// The text to show for a failure: the rate-limit and answer-lock waits, fixed texts for input and answer
// errors, the generic text for anything that is not a service error, and otherwise the service's message.
QString authErrorText(const std::exception_ptr& error);

}  // namespace tavirelo::auth
