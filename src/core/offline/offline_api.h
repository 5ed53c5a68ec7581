#pragma once

// The short-lived download address of one episode source: POST /offline/download-url {episodeId, sourceId}
// answers where to fetch the file and its subtitles, until when, its size, SHA-256 and the service's file
// name. Only https addresses with a host and no user name are taken: another file address is a bad answer,
// another subtitle address is left out.

#include "core/network/api_providers.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QUrl>

#include <optional>

namespace tavirelo::offline {

struct DownloadUrlInfo {
    QUrl url;
    std::optional<QUrl> subtitleUrl;
    std::optional<QUrl> dialogSubtitleUrl;  // with infoSubtitleUrl: a split pair, both or neither
    std::optional<QUrl> infoSubtitleUrl;
    QDateTime expiresAt;                    // UTC
    qint64 sizeBytes = 0;                   // 0 when not given
    std::optional<QString> sha256;          // 64 lower-case hexadecimal digits
    QString fileName;

    // Fails with ApiException BAD_RESPONSE "Phản hồi link tải không hợp lệ." without a usable url, expiresAt
    // or fileName.
    static DownloadUrlInfo fromJson(const QJsonObject& object);
};

// The text in lower case when it is exactly 64 hexadecimal digits, else none.
std::optional<QString> parseSha256Hex(const QJsonValue& value);
// Every byte as two lower-case hexadecimal digits.
QString bytesToHex(const QByteArray& bytes);

class OfflineApi {
public:
    virtual ~OfflineApi() = default;
    // Fails with ApiException.
    virtual QCoro::Task<DownloadUrlInfo> downloadUrl(QString episodeId, QString sourceId) = 0;
};

class ApiClientOfflineApi final : public OfflineApi {
public:
    explicit ApiClientOfflineApi(network::ApiClient& api) : api_(api) {}
    QCoro::Task<DownloadUrlInfo> downloadUrl(QString episodeId, QString sourceId) override;

private:
    network::ApiClient& api_;
};

inline const auto offlineApiProvider = Provider<std::shared_ptr<OfflineApi>>("offlineApiProvider", [](Ref& ref) {
    return std::shared_ptr<OfflineApi>(std::make_shared<ApiClientOfflineApi>(*ref.watch(network::apiClientProvider)));
});

}  // namespace tavirelo::offline
