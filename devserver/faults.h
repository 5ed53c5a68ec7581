// Faults that tests inject per route through the admin endpoint: a delay, a chosen status and body, a body
// cut off or stalled after some bytes, a body paced to a rate, a connection dropped without an answer or
// after some bytes of the body, or a byte range ignored (the whole file with 200, as a server without range
// support answers). For ranged files, the answers of a broken server: a 206 from the first byte whatever was
// asked (wrongRangeStart), a 206 naming another total (changedTotal, the total in "bytes"), 416 "bytes */size"
// (unsatisfiable), a 200 or 206 without a byte (empty), Content-Range sent twice (doubledRange), the file changed
// since it was first served (changedContent) and a body without a length that runs past the file (overlong).
#pragma once

#include "http_connection.h"

#include <QtCore/QJsonArray>

#include <optional>

namespace tavirelo::devserver {

struct Fault {
    enum class Kind {
        Delay, Status, Truncate, Stall, Drop, IgnoreRange, Throttle,
        DropAfter, WrongRangeStart, ChangedTotal, Unsatisfiable, Empty, DoubledRange, ChangedContent, Overlong
    };

    int id = 0;
    // Which requests: a path ("/api/v1/home", or a prefix ending in "*"), optionally one method and one host.
    QString path;
    QByteArray method;
    QString host;
    int remaining = -1;  // how many more requests it applies to; -1 for all until cleared

    Kind kind = Kind::Delay;
    int delayMs = 0;
    int status = 0;
    std::optional<QJsonValue> body;  // for Status: a JSON object, or a text sent as is
    QByteArray contentType;
    QString location;  // for Status: the Location header of a redirect
    int retryAfterSec = 30;
    qint64 bodyBytes = -1;  // for Truncate, Stall and DropAfter (-1 for half of the body); ChangedTotal's total
    qint64 bytesPerSec = 0;  // for Throttle: the pace of the body

    bool matches(const HttpRequest& request) const;
    // The answer of a Status fault: the given body, or what a real service or proxy answers for the status.
    HttpResponse response() const;
    // Changes a whole answer before its range is served: ChangedContent makes it another version of the file
    // (every byte inverted, another ETag and Last-Modified), Overlong sends `bodyBytes` (1 MiB when not given)
    // past its end without a length.
    void alter(HttpResponse& response) const;
    // The request as the ranged answer is made for: WrongRangeStart asks from the first byte.
    HttpRequest rangeRequest(const HttpRequest& request) const;
    // Changes a ranged answer as the fault's kind says.
    void reshape(HttpResponse& response) const;
    Delivery delivery(const HttpResponse& response) const;
    QJsonObject toJson() const;
};

class FaultTable {
public:
    // Adds a fault described as in toJson(); gives its id, or 0 with *error set.
    int add(const QJsonObject& description, QString* error);
    void clear() { faults_.clear(); }
    // The first fault that matches the request, counting it as used once.
    std::optional<Fault> take(const HttpRequest& request);
    QJsonArray list() const;

private:
    QList<Fault> faults_;
    int nextId_ = 1;
};

}  // namespace tavirelo::devserver
