// What the stand-in was asked: a count per method, host and path, and the last request of each method and
// path with its headers and body, read by tests through the admin endpoint.
#pragma once

#include "http_types.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>

#include <optional>

namespace tavirelo::devserver {

class RequestLog {
public:
    void record(const HttpRequest& request);
    void clear();
    // [{"method", "scheme", "host", "path", "count"}...]
    QJsonArray counts() const;
    // The last request to the path (of that method when one is given):
    // {"method", "host", "path", "query", "headers": {lower-case name: value}, "body"}.
    std::optional<QJsonObject> last(const QString& path, const QByteArray& method) const;

private:
    struct Last {
        quint64 sequence = 0;
        QJsonObject request;
    };
    QHash<QString, int> counts_;  // "METHOD scheme host path"
    QHash<QString, Last> last_;   // "METHOD path"
    quint64 sequence_ = 0;
};

}  // namespace tavirelo::devserver
