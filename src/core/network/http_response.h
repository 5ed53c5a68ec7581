#pragma once

#include "core/network/http_headers.h"
#include "core/network/http_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

namespace tavirelo::network {

// An answer of the server, whatever its status.
struct HttpResponse {
    HttpRequest request;  // the request as it was sent
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;
    // The decoded body when it was read as JSON (see ResponseType); undefined otherwise, also when the
    // bytes are not valid JSON.
    QJsonValue json = QJsonValue(QJsonValue::Undefined);

    bool isJson() const { return !json.isUndefined(); }
    QString text() const { return QString::fromUtf8(body); }
};

}  // namespace tavirelo::network
