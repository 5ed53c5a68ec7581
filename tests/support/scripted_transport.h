// A transport for timing-exact tests of the network rules: every request waits until the test answers or
// fails it, so the order of events is the test's to choose. It keeps every request it was given.
#pragma once

#include "core/network/http_failure.h"
#include "core/network/http_transport.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QPromise>

#include <memory>

namespace tavirelo::test {

class ScriptedTransport final : public network::HttpTransport {
public:
    struct Pending {
        network::HttpRequest request;
        std::shared_ptr<QPromise<network::HttpResponse>> promise;
    };

    QList<Pending> pending;                // waiting for an answer, in the order they came
    QList<network::HttpRequest> requests;  // every request given, in order

    QCoro::Task<network::HttpResponse> send(network::HttpRequest request) override {
        auto promise = std::make_shared<QPromise<network::HttpResponse>>();
        promise->start();
        requests.append(request);
        pending.append({request, promise});
        const QFuture<network::HttpResponse> answer = promise->future();
        co_return co_await answer;
    }

    // Processes events until `count` requests wait (false if they never come).
    bool waitForPending(qsizetype count) {
        for (int turn = 0; turn < 1000 && pending.size() < count; ++turn) QCoreApplication::processEvents();
        return pending.size() >= count;
    }

    // How many requests went to a path ending with `pathEnd`.
    qsizetype countOf(const QString& pathEnd) const {
        return std::count_if(requests.cbegin(), requests.cend(),
                             [&](const network::HttpRequest& r) { return r.url().path().endsWith(pathEnd); });
    }

    // Answers the waiting request at `index` with a body of the given content type.
    void answer(qsizetype index, int status, const QByteArray& body = {},
                const QByteArray& contentType = "application/json") {
        Pending next = pending.takeAt(index);
        network::HttpResponse response;
        response.request = next.request;
        response.statusCode = status;
        if (!contentType.isEmpty()) response.headers.set("Content-Type", contentType);
        response.body = body;
        next.promise->addResult(response);
        next.promise->finish();
    }
    void answerJson(qsizetype index, int status, const QJsonObject& json) {
        answer(index, status, QJsonDocument(json).toJson(QJsonDocument::Compact));
    }
    void answerNext(int status, const QByteArray& body = {}) { answer(0, status, body); }

    void fail(qsizetype index, network::HttpFailure::Kind kind = network::HttpFailure::Kind::ConnectionError) {
        Pending next = pending.takeAt(index);
        next.promise->setException(
            std::make_exception_ptr(network::HttpFailure(kind, next.request, QStringLiteral("scripted failure"))));
        next.promise->finish();
    }
    void failNext() { fail(0); }
};

}  // namespace tavirelo::test
