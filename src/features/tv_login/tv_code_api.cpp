/*
 * Makes the TV's two requests for sign-in by code and checks what comes back. An answer becomes a
 * ticket only with a usable code and secret, and the ticket then carries what polling needs, down
 * to the interval. Two helpers turn the expiry into a display time and the code into QR text.
 */
#include "features/tv_login/tv_code_api.h"

#include "data/account/account_json.h"
#include "data/account/tv_code.h"

#include <QtCore/QDebug>
#include <QtCore/QUrl>

#include <cmath>

namespace tavirelo::tv {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// Stands in when the service sends no finite number; the next two bound what it sends.
constexpr milliseconds kDefaultPollInterval{4000};
constexpr milliseconds kShortestPollInterval{2000};
constexpr milliseconds kLongestPollInterval{30000};
constexpr milliseconds kLongestCodeLifetime{600000};

network::ApiException badTvResponse() {
    return network::ApiException(u"BAD_RESPONSE"_s, u"Phản hồi mã TV không hợp lệ."_s);
}

// Fractions count: 2.5 gives 2500 ms, while 0 is raised to 2000 and 100 is lowered to 30000.
milliseconds pollIntervalOf(const QJsonValue& seconds) {
    if (!seconds.isDouble() || !std::isfinite(seconds.toDouble())) return kDefaultPollInterval;
    // Clamped before the conversion, so that a huge number cannot overflow it.
    const double clamped = std::clamp(seconds.toDouble() * 1000.0, double(kShortestPollInterval.count()),
                                      double(kLongestPollInterval.count()));
    return milliseconds(std::llround(clamped));
}

}  // namespace

TvCodeTicket TvCodeTicket::fromApi(const QJsonObject& answer) {
    const QJsonValue code = answer.value("code"_L1);
    const std::optional<QString> normal = code.isString() ? normalizeTvCode(code.toString()) : std::nullopt;
    const QJsonValue secret = answer.value("pollSecret"_L1);
    // Each poll needs the code in its path and the secret in its header, so an answer lacking
    // either is refused here and not at the first poll.
    if (!normal || !secret.isString() || secret.toString().isEmpty()) throw badTvResponse();

    TvCodeTicket ticket{*normal, secret.toString(), std::nullopt, pollIntervalOf(answer.value("pollIntervalSec"_L1))};
    // An unreadable expiry is no error: it stays unset, and tvCodeLifetime falls back to its
    // longest time.
    const QDateTime expiry = account_json::jDate(answer.value("expiresAt"_L1));
    if (expiry.isValid()) ticket.expiresAt = expiry.toUTC();
    return ticket;
}

QDebug operator<<(QDebug debug, const TvCodeTicket& ticket) {
    // Restores the stream's quoting and spacing on return, so the rest of the caller's line prints
    // as before.
    const QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "TvCodeTicket(" << ticket.code << ", hết hạn "
                              << (ticket.expiresAt ? ticket.expiresAt->toString(Qt::ISODateWithMs) : u"null"_s) << ")";
    return debug;
}

QDebug operator<<(QDebug debug, const TvPollApproved&) {
    const QDebugStateSaver saver(debug);
    debug.noquote() << u"TvPollApproved(…)"_s;
    return debug;
}

QCoro::Task<TvCodeTicket> TvCodeApi::create() {
    const QJsonObject body{{u"deviceId"_s, device_.deviceId}, {u"name"_s, device::DeviceIdentity::cleanName(device_.name)}};
    co_return TvCodeTicket::fromApi(co_await api_->post(u"/tv/code"_s, body, network::ApiAuth::none));
}

QCoro::Task<TvPollResult> TvCodeApi::poll(TvCodeTicket ticket) {
    network::HttpHeaders headers;
    headers.set("X-Poll-Secret", ticket.pollSecret.toUtf8());
    if (!device_.appVersion.isEmpty()) headers.set("X-App-Version", device_.appVersion.toUtf8());
    const QString path = u"/tv/code/"_s + QString::fromLatin1(QUrl::toPercentEncoding(ticket.code));
    const network::HttpQuery noQuery;
    const QJsonObject answer = co_await api_->get(path, noQuery, network::ApiAuth::none, headers);
    const QJsonValue status = answer.value("status"_L1);
    if (status == u"pending"_s) co_return TvPollPending{};
    if (status == u"approved"_s) co_return TvPollApproved{answer};
    // A missing status ends here too, since an undefined value equals neither string.
    throw badTvResponse();
}

milliseconds tvCodeLifetime(const std::optional<QDateTime>& expiresAt, const QDateTime& now) {
    if (!expiresAt) return kLongestCodeLifetime;
    const milliseconds left(now.msecsTo(*expiresAt));
    // An expiry that is past or too far off, as a wrong TV clock would make it, is not used: 90 s
    // left gives 90 s, but −5 s or 700 s gives 600 s.
    return left > milliseconds(0) && left <= kLongestCodeLifetime ? left : kLongestCodeLifetime;
}

QString tvLoginQrData(const QString& base, const QString& code) {
    QString origin = base.trimmed();
    while (origin.endsWith(u'/')) origin.chop(1);
    return origin + u"/tv?code="_s + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

}  // namespace tavirelo::tv
