#pragma once

// The address of an episode that programs outside the app can open (POST /play with "external" true), and
// the service that asks for it. Every address it keeps is https with a host: an answer naming anything else
// cannot send an outside player or the plain download to a local file or a cleartext server.

#include "core/network/api_client.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::external {

struct ExternalLink {
    QString url;                         // the media: a Matroska file, or an HLS master playlist when kind is "hls"
    std::optional<QString> subtitleUrl;  // the episode's subtitle file
    QString kind;                        // "hls" or "mkv"
    std::optional<qint64> sizeBytes;     // the media file's size
    std::optional<qint64> durationSec;
    std::optional<QString> remuxUrl;     // the server's Matroska copy of an HLS episode and its preparation status

    bool isHls() const { return kind == u"hls"; }
    bool operator==(const ExternalLink&) const = default;
};

// An absolute https address with a host.
bool isHttpsAddress(const QString& address);

// The link of the answer object; nothing without a usable "url". A "subtitleUrl" or "remuxUrl" that is not
// https only drops that field.
std::optional<ExternalLink> readExternalLink(const QJsonObject& answer);

class ExternalLinkService {
public:
    explicit ExternalLinkService(network::ApiClient& api) : api_(api) {}
    virtual ~ExternalLinkService() = default;

    // Fails with the client's ApiException, or BAD_RESPONSE when the answer has no usable link.
    virtual QCoro::Task<ExternalLink> fetch(QString episodeId);

private:
    network::ApiClient& api_;
};

}  // namespace tavirelo::external
