/*
 * Turns a caught failure into the one Vietnamese sentence a view shows. authErrorText unwraps the
 * exception, picks a text by the service's error code, and has formatWait word the waiting time of
 * the rate-limit and answer-lock codes.
 */
#include "features/auth/auth_error_text.h"

#include "core/network/api_exception.h"

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

const QString genericText = u"Có lỗi xảy ra, thử lại sau."_s;
// How long an answer lock lasts when the service does not say.
constexpr int kAnswerLockSeconds = 3600;

}  // namespace

QString formatWait(qint64 seconds) {
    if (seconds < 60) return QString::number(std::max<qint64>(seconds, 1)) + u" giây"_s;
    // Rounds up, so the text does not name a shorter wait than was asked for: 61 seconds give 2
    // minutes, and 3541 seconds give 60, which passes the next test and reads "1 giờ".
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60) return QString::number(minutes) + u" phút"_s;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QString::number(hours) + u" giờ"_s;
    return QString::number(hours) + u" giờ "_s + QString::number(rest) + u" phút"_s;
}

QString authErrorText(const std::exception_ptr& error) {
    const std::optional<network::ApiException> failure = network::ApiException::of(error);
    if (!failure) return genericText;
    const QString& code = failure->code();
    if (code == u"RATE_LIMITED") {
        if (const std::optional<int> wait = failure->retryAfterSec())
            return u"Bạn thử quá nhiều lần. Thử lại sau "_s + formatWait(*wait) + u"."_s;
        return u"Bạn thử quá nhiều lần. Vui lòng thử lại sau."_s;
    }
    if (code == u"ANSWER_LOCKED") {
        return u"Bạn đã trả lời sai quá nhiều lần. Thử lại sau "_s
               + formatWait(failure->retryAfterSec().value_or(kAnswerLockSeconds)) + u"."_s;
    }
    if (code == u"INVALID_INPUT") return u"Thông tin chưa hợp lệ, kiểm tra lại các ô."_s;
    // The service's message is not shown for these two codes; any code without a branch here
    // passes its message through unchanged.
    if (code == u"INVALID_JSON" || code == u"BAD_RESPONSE") return genericText;
    return failure->message();
}

}  // namespace tavirelo::auth
