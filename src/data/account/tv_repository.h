#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The answer to a TV approval.
struct TvApproveResult {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString name;  // the approved TV's name; empty when the answer has none

    static TvApproveResult fromJson(const QJsonObject& json);

    friend bool operator==(const TvApproveResult&, const TvApproveResult&) = default;
};

// Signing in a TV from this signed-in device. Holds only the client, which outlives it.
class TvRepository {
public:
    explicit TvRepository(network::ApiClient& api) : api_(&api) {}

    // Approves the TV that shows `code`. A code that does not normalise fails at once with CODE_NOT_FOUND
    // (404), sending nothing. `replaceDevice` puts this TV in the place of the one already signed in (asked
    // after the service refuses with DEVICE_LIMIT).
    QCoro::Task<TvApproveResult> approve(QString code, bool replaceDevice);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::TvApproveResult)
