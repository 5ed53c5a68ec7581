#pragma once

// One GET of the speed test's file, read as a stream: the body is counted and thrown away, never kept.

#include "core/network/cancel_token.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslConfiguration>

#include <functional>

class QNetworkAccessManager;

namespace tavirelo::netquality {

class SpeedTestRequest : public QObject {
    Q_OBJECT
public:
    enum class Failure { none, cancelled, http };

    // Starts at once. The token aborts it; so does a silence of the server longer than kSilenceMs (before the
    // answer, that is the connect time-out).
    SpeedTestRequest(QNetworkAccessManager& net, const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                     const network::CancelToken& token, const QSslConfiguration& tls);
    ~SpeedTestRequest() override;

    static constexpr int kSilenceMs = 10000;

    bool answered() const { return answered_ || ended_; }  // the status line and headers arrived, or it ended
    bool ended() const { return ended_; }
    int status() const;  // 0 when no answer arrived
    Failure failure() const { return failure_; }
    // What the client can say about an HTTP failure; empty when it has nothing to add.
    const QString& failureMessage() const { return failureMessage_; }

    // Hands the size of every body chunk to `sink`, those already received first.
    void countBody(std::function<void(qint64 bytes)> sink);
    // Stops reading: the rest of the body is not fetched and nothing more is reported.
    void stop();

signals:
    // Emitted from inside the reply's signals: whoever awaits them resumes on a later turn before it
    // destroys the request.
    void answer();  // answered() became true
    void end();     // ended() became true

private:
    void drain();
    void finish();

    QNetworkReply* reply_;
    QTimer silence_;
    bool answered_ = false;
    bool ended_ = false;
    bool cancelled_ = false;
    bool timedOut_ = false;
    Failure failure_ = Failure::none;
    QString failureMessage_;
    std::function<void(qint64)> sink_;
};

}  // namespace tavirelo::netquality
