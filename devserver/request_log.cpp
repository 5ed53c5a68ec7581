/*
 * Records each request under two keys: with scheme and host for the counts, and by method and path
 * alone for the last request. record() fills both tables, counts() takes its keys apart again, and
 * last() uses the sequence number to tell which of several entries came latest.
 */
#include "request_log.h"

namespace tavirelo::devserver {

void RequestLog::record(const HttpRequest& request) {
    const QString method = QString::fromLatin1(request.method);
    const QString scheme = request.secure ? QStringLiteral("https") : QStringLiteral("http");
    // The path comes last because it may contain spaces; counts() relies on that order.
    ++counts_[method + QLatin1Char(' ') + scheme + QLatin1Char(' ') + request.host() + QLatin1Char(' ') + request.path];
    QJsonObject headers;
    for (const auto& [name, value] : request.headers)
        headers.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    // The key has no scheme or host, so the same path asked on another host replaces the entry.
    last_.insert(method + QLatin1Char(' ') + request.path,
                 {++sequence_,
                  {{QStringLiteral("method"), method},
                   {QStringLiteral("host"), request.host()},
                   {QStringLiteral("path"), request.path},
                   {QStringLiteral("rawPath"), request.rawPath},
                   {QStringLiteral("query"), request.query.toString(QUrl::FullyDecoded)},
                   {QStringLiteral("headers"), headers},
                   {QStringLiteral("body"), QString::fromUtf8(request.body)}}});
}

void RequestLog::clear() {
    counts_.clear();
    last_.clear();
}

QJsonArray RequestLog::counts() const {
    QJsonArray list;
    for (auto it = counts_.cbegin(); it != counts_.cend(); ++it) {
        // "GET http localhost /a b" splits into five parts, and joining those from the fourth on
        // gives "/a b" back.
        const QStringList parts = it.key().split(QLatin1Char(' '));
        list.append(QJsonObject{{QStringLiteral("method"), parts[0]},
                                {QStringLiteral("scheme"), parts[1]},
                                {QStringLiteral("host"), parts[2]},
                                {QStringLiteral("path"), parts.mid(3).join(QLatin1Char(' '))},
                                {QStringLiteral("count"), it.value()}});
    }
    return list;
}

std::optional<QJsonObject> RequestLog::last(const QString& path, const QByteArray& method) const {
    const Last* found = nullptr;
    for (auto it = last_.cbegin(); it != last_.cend(); ++it) {
        const QJsonObject& request = it.value().request;
        if (request.value(QStringLiteral("path")).toString() != path)
            continue;
        if (!method.isEmpty() && request.value(QStringLiteral("method")).toString().toLatin1() != method)
            continue;
        // Hash order says nothing about time: if GET has sequence 4 and POST 7, POST wins wherever
        // it stands.
        if (!found || it.value().sequence > found->sequence)
            found = &it.value();
    }
    if (!found)
        return std::nullopt;
    return found->request;
}

}  // namespace tavirelo::devserver
