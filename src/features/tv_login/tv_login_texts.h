#pragma once

// The texts of the TV's sign-in by code: the countdown, the code as shown and as read aloud, and the words
// for a failed code request.

#include "core/network/api_exception.h"

#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace tavirelo::tv {

// "m:ss" with the seconds rounded up: 0.2 s → "0:01", 599.5 s → "10:00"; "0:00" for a negative duration.
QString formatTvCountdown(std::chrono::milliseconds duration);
// "ABCD EFGH" for ABCD-EFGH.
QString formatTvCodeDisplay(const QString& code);
// "Mã đăng nhập A B C D - E F G H": the code read symbol by symbol.
QString tvCodeSpoken(const QString& code);
// The words for a failed code request ("Vui lòng thử lại." without an error).
QString tvLoginErrorMessage(const std::optional<network::ApiException>& error);

}  // namespace tavirelo::tv
