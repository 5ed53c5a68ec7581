#pragma once

// The TV's side of sign-in by code: asking the service for a code and polling it until a signed-in phone
// or computer approves it. Neither call carries the access token; the poll secret that ties the polls to
// this TV travels only in the poll's header.
//
//     TvCodeApi* api = scope.read(tvCodeApiProvider);
//     const TvCodeTicket ticket = co_await api->create();
//     const TvPollResult result = co_await api->poll(ticket);

#include "core/device/device_identity.h"
#include "core/network/api_client.h"
#include "core/network/api_providers.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

#include <chrono>
#include <optional>
#include <variant>

class QDebug;

namespace tavirelo::tv {

// What a code request gives. The poll secret lives only as long as the ticket: never shown, logged or
// stored.
struct TvCodeTicket {
    QString code;  // normal form ABCD-EFGH
    QString pollSecret;
    std::optional<QDateTime> expiresAt;  // the service's expiry, UTC
    std::chrono::milliseconds pollInterval{4000};  // 2 s … 30 s

    // BAD_RESPONSE "Phản hồi mã TV không hợp lệ." without a code or a poll secret.
    static TvCodeTicket fromApi(const QJsonObject& answer);
};
// "TvCodeTicket(ABCD-EFGH, hết hạn …)": never the poll secret.
QDebug operator<<(QDebug debug, const TvCodeTicket& ticket);

struct TvPollPending {};
// The approved poll answer: a whole sign-in answer with the tokens.
struct TvPollApproved {
    QJsonObject answer;
};
// "TvPollApproved(…)": never the answer.
QDebug operator<<(QDebug debug, const TvPollApproved& approved);
using TvPollResult = std::variant<TvPollPending, TvPollApproved>;

class TvCodeApi {
public:
    // The client outlives the API.
    TvCodeApi(network::ApiClient& api, device::DeviceIdentity device) : api_(&api), device_(std::move(device)) {}

    // POST "/tv/code" {"deviceId", "name"}.
    QCoro::Task<TvCodeTicket> create();
    // GET "/tv/code/<code>" with X-Poll-Secret (and X-App-Version when known). An unknown "status" is
    // BAD_RESPONSE "Phản hồi mã TV không hợp lệ."; the service's refusals (CODE_EXPIRED, CODE_USED,
    // CODE_NOT_FOUND, ACCOUNT_LOCKED, RATE_LIMITED...) arrive as ApiException.
    QCoro::Task<TvPollResult> poll(TvCodeTicket ticket);

private:
    network::ApiClient* api_;
    device::DeviceIdentity device_;
};

inline const auto tvCodeApiProvider = Provider<TvCodeApi*>("tvCodeApiProvider", [](Ref& ref) {
    return std::make_unique<TvCodeApi>(*ref.watch(network::apiClientProvider), ref.watch(device::deviceIdentityProvider));
});

// How long the TV shows one code: the time left until `expiresAt` when that is more than 0 and at most
// 600 s, else 600 s.
std::chrono::milliseconds tvCodeLifetime(const std::optional<QDateTime>& expiresAt, const QDateTime& now);

// The text of the TV's QR code: the API base without trailing "/", then "/tv?code=" and the code.
QString tvLoginQrData(const QString& base, const QString& code);

}  // namespace tavirelo::tv
