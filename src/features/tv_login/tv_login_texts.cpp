/*
 * Pure functions without shared state that build the Vietnamese texts of the sign-in screen from a
 * duration, a code or an error.
 */
#include "features/tv_login/tv_login_texts.h"

#include <QtCore/QStringList>

namespace tavirelo::tv {

using namespace Qt::StringLiterals;

namespace {
const QString kTryAgain = u"Vui lòng thử lại."_s;
const QString kServerBusy = u"Máy chủ đang bận. TV sẽ tự thử lại."_s;
}  // namespace

QString formatTvCountdown(std::chrono::milliseconds duration) {
    if (duration.count() < 0) return u"0:00"_s;
    // Rounds up, so "0:00" appears only when no time is left: 1 ms gives 1000 / 1000 = 1, and
    // exactly 1000 ms gives 1999 / 1000 = 1.
    const qint64 seconds = (duration.count() + 999) / 1000;
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString formatTvCodeDisplay(const QString& code) {
    return QString(code).replace(u'-', u' ');
}

QString tvCodeSpoken(const QString& code) {
    QStringList symbols;
    for (const QChar symbol : code) symbols.append(symbol);
    return u"Mã đăng nhập "_s + symbols.join(u' ');
}

QString tvLoginErrorMessage(const std::optional<network::ApiException>& error) {
    if (!error) return kTryAgain;
    if (error->isNetwork()) return u"Không có kết nối mạng. TV sẽ tự thử lại."_s;
    if (error->code() == u"RATE_LIMITED") {
        const QString tooMany = u"TV xin mã quá nhiều lần."_s;
        const int seconds = error->retryAfterSec().value_or(0);
        // A missing, zero or negative wait leaves the minutes out; otherwise they round up, so 61
        // s gives 120 / 60 = 2.
        if (seconds <= 0) return tooMany;
        return tooMany + u" Thử lại sau %1 phút."_s.arg((seconds + 59) / 60);
    }
    // A missing status counts as 0 and so is not taken for a server failure.
    if (error->code() == u"TRY_AGAIN" || error->statusCode().value_or(0) >= 500) return kServerBusy;
    return error->message().isEmpty() ? kTryAgain : error->message();
}

}  // namespace tavirelo::tv
