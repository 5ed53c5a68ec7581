/*
 * Runs one HTTP GET and boils it down to an answer signal, an end signal and a count of body
 * bytes. The constructor starts the request and ties the reply, the silence timer and the cancel
 * token to it. Both abort paths raise a flag before calling abort(), because abort makes the reply
 * emit finished and finish() reads the flags to choose the failure. Body bytes wait in the reply
 * until countBody() supplies a sink.
 */
#include "features/netquality/speed_test_request.h"

#include <QtNetwork/QNetworkAccessManager>

namespace tavirelo::netquality {

SpeedTestRequest::SpeedTestRequest(QNetworkAccessManager& net, const QUrl& url,
                                   const QList<QPair<QByteArray, QByteArray>>& headers,
                                   const network::CancelToken& token, const QSslConfiguration& tls) {
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    // A redirect is not followed: its 3xx code becomes status(), which the speed test's run()
    // refuses as outside 200 to 299.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    reply_ = net.get(request);
    reply_->setParent(this);

    silence_.setSingleShot(true);
    silence_.setInterval(kSilenceMs);
    connect(&silence_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        reply_->abort();
    });
    silence_.start();
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        silence_.start();
        if (answered_ || status() == 0) return;
        answered_ = true;
        emit answer();
    });
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        silence_.start();
        drain();
    });
    connect(reply_, &QNetworkReply::finished, this, &SpeedTestRequest::finish);
    connect(token.state(), &network::CancelState::cancelled, this, [this] {
        cancelled_ = true;
        reply_->abort();
    });
    if (token.isCancelled()) {
        cancelled_ = true;
        // Queued, because an abort inside the constructor would send answer and end before the
        // caller could connect to them.
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

SpeedTestRequest::~SpeedTestRequest() { stop(); }

int SpeedTestRequest::status() const { return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

void SpeedTestRequest::countBody(std::function<void(qint64 bytes)> sink) {
    sink_ = std::move(sink);
    drain();
}

void SpeedTestRequest::stop() {
    sink_ = nullptr;
    silence_.stop();
    // Disconnected before the abort, so the finished signal it causes does not reach finish(): a
    // stopped request emits no end and keeps its failure as it was.
    reply_->disconnect(this);
    if (!reply_->isFinished()) reply_->abort();
}

void SpeedTestRequest::drain() {
    if (!sink_) return;
    while (reply_->bytesAvailable() > 0) {
        const qint64 size = reply_->skip(reply_->bytesAvailable());
        if (size <= 0 || !sink_) return;
        sink_(size);
    }
}

void SpeedTestRequest::finish() {
    // Each signal goes out once: a waiter resumed by the first must not receive a second.
    if (ended_) return;
    silence_.stop();
    // The last buffered bytes reach the sink before end goes out, since a listener may close its
    // count on that signal.
    drain();
    if (cancelled_) {
        failure_ = Failure::cancelled;
    } else if (timedOut_) {
        failure_ = Failure::http;
        failureMessage_ = QStringLiteral("Máy chủ đo không phản hồi");
    } else if (reply_->error() != QNetworkReply::NoError &&
               (status() == 0 || reply_->error() < QNetworkReply::ContentAccessDenied)) {
        // No answer, or the connection broke during the body (an error status is judged by the caller). Qt's
        // own texts are not for users: the caller's Vietnamese text says it.
        failure_ = Failure::http;
    }
    ended_ = true;
    if (!answered_) {
        answered_ = true;
        emit answer();
    }
    emit end();
}

}  // namespace tavirelo::netquality
