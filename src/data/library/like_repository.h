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

// The answer to a like: whether the title is now liked, and the cultivation points it earned.
struct LikeToggleResult {
    Q_GADGET
    Q_PROPERTY(bool liked MEMBER liked CONSTANT)
    Q_PROPERTY(qint64 tuviGained MEMBER tuviGained CONSTANT)

public:
    bool liked = false;
    qint64 tuviGained = 0;

    static LikeToggleResult fromJson(const QJsonObject& json);

    friend bool operator==(const LikeToggleResult&, const LikeToggleResult&) = default;
};

// The like of a title. Holds only the client, which outlives it; every failure is the call's ApiException.
class LikeRepository {
public:
    explicit LikeRepository(network::ApiClient& api) : api_(&api) {}

    // Likes the title, or takes the like back when it was liked.
    QCoro::Task<LikeToggleResult> toggle(QString movieId);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::LikeToggleResult)
