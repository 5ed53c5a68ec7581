#pragma once

// The plain download's HTTP: one file into a sink with ranged requests (resume, restart when the server
// ignores or refuses the range or names another size), the server preparation's status, and small text
// bodies (the HLS master playlist). Every request goes through the shared ranged transfer, on https only.

#include "core/external/plain_file.h"
#include "core/network/cancel_token.h"
#include "core/offline/offline_providers.h"
#include "core/transfer/ranged_transfer.h"
#include "toolkit/async/errors.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <optional>

namespace tavirelo::external {

// The server answered with a status the download does not take.
class PlainBadStatus : public Exception {
public:
    explicit PlainBadStatus(int status);
    int status() const { return status_; }

private:
    int status_;
};

// The body ended before the announced size (or brought nothing).
class PlainShortData : public Exception {
public:
    PlainShortData(qint64 received, std::optional<qint64> total);
};

// The answer is not what was asked for: a 206 from another byte than the offset, a body past the file's size, or
// a playlist that names an address other than https; its message is the text shown.
class PlainBadAnswer : public Exception {
public:
    enum class Why { wrongRange, tooLong, unreadablePlaylist };
    explicit PlainBadAnswer(Why why);
};

// The download folder's volume has too little free space for what is still to come and the reserve.
class PlainNoSpace : public Exception {
public:
    PlainNoSpace();
};

// The Vietnamese text of a failure of the plain download.
QString plainDownloadErrorText(const std::exception_ptr& failure);

// The server's preparation of its Matroska copy.
struct RemuxStatus {
    QString state;                  // "cho", "dang-ghep", "dang-tai-len", "xong", "loi", "tat" or another
    std::optional<int> percent;     // 0..100
    std::optional<QString> message;
    std::optional<qint64> size;
};
RemuxStatus readRemuxStatus(const QJsonObject& object);

class PlainDownloader {
public:
    // Bytes are written in pieces of this size, and progress is told once a piece.
    static constexpr qint64 kWriteThreshold = 1024 * 1024;
    using Progress = std::function<void(qint64 received, std::optional<qint64> total)>;

    // `freeSpace`, when given, is asked about the sink's folder as soon as the file's size is known.
    explicit PlainDownloader(QSslConfiguration tls, TimerFactory& timers = SystemTimerFactory::instance(),
                             std::shared_ptr<const offline::FreeSpaceProvider> freeSpace = {})
        : tls_(std::move(tls)), timers_(timers), freeSpace_(std::move(freeSpace)) {}
    virtual ~PlainDownloader() = default;

    // Downloads the address into the sink from its offset; gives the complete file's byte count. `expected`,
    // when known, is the file's size: a server naming another total restarts from the first byte (once), and a
    // body without a length may not run past it. A resume names the partial file's version with If-Range. A
    // volume short of what is still to come plus the 1 GiB reserve fails with PlainNoSpace before a byte is
    // written.
    virtual QCoro::Task<qint64> download(QString address, PlainSink& sink, network::CancelToken cancel, Progress progress,
                                         std::optional<qint64> expected = std::nullopt);

    // The preparation status at the address: "?trangthai=1" (start) or "?kiemtra=1" (look only). 200 and 409
    // are answers; an empty body reads as an empty object.
    virtual QCoro::Task<RemuxStatus> remuxStatus(QString address, bool start, network::CancelToken cancel = {});

    // A small text body (at most 1 MiB), empty when there is none.
    virtual QCoro::Task<QString> fetchText(QString address, network::CancelToken cancel = {});

    // A whole file (a 200 answer) into `path`, replaced; gives its byte count, or fails with a PlainFileError
    // when the file cannot be written.
    virtual QCoro::Task<qint64> fetchFile(QString address, QString path, network::CancelToken cancel = {});

private:
    QCoro::Task<qint64> fetchInto(QString address, network::CancelToken cancel, QList<int> accepted,
                                  transfer::RangedTransfer::Sink sink, std::optional<qint64> limit);
    QCoro::Task<QByteArray> fetchSmall(QString address, network::CancelToken cancel, QList<int> accepted);

    QSslConfiguration tls_;
    TimerFactory& timers_;
    std::shared_ptr<const offline::FreeSpaceProvider> freeSpace_;
};

}  // namespace tavirelo::external
