/*
 * Drives HttpClient through real sockets on the loopback address and checks both what reaches the
 * server and what comes back to the caller. The usual path is: build a request with requestTo,
 * send it through a client whose base is the local server's origin, wait for the task, then
 * compare the server's record or the decoded answer. Expected failures go through failureOf, which
 * turns the thrown HttpFailure into a value. Interceptor tests share a string list that records
 * hook order, and time-out tests move a VirtualClock by hand instead of waiting. Servers, clients
 * and logs are made anew inside each test, so no state passes from one test to another.
 */
#include "core/network/deferred_transport.h"
#include "core/network/http_client.h"
#include "core/network/network_transport.h"
#include "local_http_server.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QCoro/QCoroTask>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

using namespace tavirelo;
using namespace tavirelo::network;
using tavirelo::test::CannedAnswer;
using tavirelo::test::LocalHttpServer;
using tavirelo::test::ReceivedRequest;
using tavirelo::test::waitForTask;

namespace {

// Runs a request to its end and gives its failure, or nothing when it succeeded.
std::optional<HttpFailure> failureOf(QCoro::Task<HttpResponse> call) {
    // Only HttpFailure is caught. An exception of another type leaves this helper and fails the
    // test, so it can't be mistaken for an expected failure or for success.
    try {
        waitForTask(std::move(call));
    } catch (const HttpFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

// Leaves baseUrl unset, so a relative path is completed from the client's options. Tests that use
// a client without a base pass a full address as the path instead.
HttpRequest requestTo(const QString& path, const QByteArray& method = "GET") {
    HttpRequest request;
    request.method = method;
    request.path = path;
    return request;
}

// Records the order in which its hooks run and lets a test change what they do.
class RecordingInterceptor : public HttpInterceptor {
public:
    // The log is borrowed, not owned, and several interceptors may append to the same one. It must
    // outlive every call that runs through the interceptor.
    explicit RecordingInterceptor(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}

    // The default hooks hand back what they were given, so an untouched interceptor only records.
    // What a replacement returns decides the next step: a request goes on to be sent, while a
    // response ends the call with that answer.
    std::function<HttpRequestStep(HttpRequest)> requestHook = [](HttpRequest r) { return r; };
    std::function<HttpErrorStep(HttpFailure)> errorHook = [](HttpFailure f) { return f; };

    QCoro::Task<HttpRequestStep> onRequest(HttpRequest request) override {
        // Logged before the hook runs, so a hook that throws still leaves its entry. The refusal
        // test depends on this when it expects exactly one "auth.request".
        log_->append(name_ + ".request");
        co_return requestHook(std::move(request));
    }
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override {
        log_->append(name_ + ".response");
        co_return response;
    }
    QCoro::Task<HttpErrorStep> onError(HttpFailure failure) override {
        log_->append(name_ + ".error");
        // Returning a failure keeps the call failed; returning a response from the hook turns it
        // into a success.
        co_return errorHook(std::move(failure));
    }

private:
    QString name_;
    QStringList* log_;
};

}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data is not a test itself: it
// fills the table for the slot of the same name, which then runs once per row.
class TstHttpClient : public QObject {
    Q_OBJECT

private slots:
    void addressIsJoinedAndQueryFormEncoded_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpQuery>("query");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("slash on both sides")
            << "https://api.tavirelo.vn/"
            << "/api/v1/movies" << HttpQuery{} << QByteArray("https://api.tavirelo.vn/api/v1/movies");
        // Covers two rules at once: a full address in the path replaces the base, and the doubled
        // slash inside it shrinks to one.
        QTest::newRow("absolute path ignores base") << "https://a.vn"
                                                    << "https://b.vn//x" << HttpQuery{} << QByteArray("https://b.vn/x");
        // In form encoding a blank becomes '+', so a real plus has to become %2B or the two could
        // not be told apart. The ampersand becomes %26 so that it doesn't start a new pair. Other
        // letters are escaped byte by byte from UTF-8, so "Đ" gives %C4%90.
        QTest::newRow("plus, blank, ampersand, Vietnamese")
            << "https://a.vn"
            << "/search" << HttpQuery{{"q", "a+b c&d"}, {"t", "Đấu Phá"}}
            << QByteArray("https://a.vn/search?q=a%2Bb+c%26d&t=%C4%90%E1%BA%A5u+Ph%C3%A1");
        // The path already holds a '?', so the extra pair is joined with '&' and page=2 keeps its
        // place in front.
        QTest::newRow("path with a query already")
            << "https://a.vn"
            << "/list?page=2" << HttpQuery{{"size", "20"}} << QByteArray("https://a.vn/list?page=2&size=20");
    }
    void addressIsJoinedAndQueryFormEncoded() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(HttpQuery, query);
        QFETCH(QByteArray, expected);
        HttpRequest request = requestTo(path);
        request.baseUrl = base;
        request.query = query;
        // The encoded bytes are compared because QUrl's default text form decodes some escapes,
        // which would hide the differences this table is about.
        QCOMPARE(request.url().toEncoded(), expected);
    }

    void queryArrivesAsEncoded() {
        LocalHttpServer server;
        HttpClient client({.baseUrl = server.origin()});
        HttpRequest request = requestTo("/search");
        request.query = {{"q", "1+1 = 2"}};
        waitForTask(client.send(request));
        QCOMPARE(server.requests().size(), 1);
        const QByteArray target = server.requests().first().target;
        QCOMPARE(target, QByteArray("/search?q=1%2B1+%3D+2"));
        // Read back by form rules, the value is what was given.
        QUrlQuery received(QString::fromLatin1(target.mid(target.indexOf('?') + 1)).replace('+', "%20"));
        // QUrlQuery doesn't read '+' as a blank, which is why the blanks were turned into %20
        // first. The real plus was still %2B at that point, so the replacement left it alone, and
        // it is decoded only here.
        QCOMPARE(received.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("1+1 = 2"));
    }

    void deferredTransportIsMadeAtItsFirstRequestOnly() {
        LocalHttpServer server;
        int made = 0;
        auto transport = std::make_shared<DeferredTransport>([&made] {
            ++made;
            return std::make_shared<NetworkTransport>();
        });
        HttpClient client({.baseUrl = server.origin()}, transport);
        // Building the client must not call the factory. The count goes to 1 with the first
        // request and stays there after the second, so both requests share one transport.
        QCOMPARE(made, 0);
        waitForTask(client.send(requestTo("/a")));
        waitForTask(client.send(requestTo("/b")));
        QCOMPARE(made, 1);
        QCOMPARE(server.requests().size(), 2);
    }

    void methodsAndBodies_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<HttpBody>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("sentBody");
        // The expected bodies have no blanks, so the document has to be sent in compact form:
        // {"rating":5}.
        const QJsonDocument json(QJsonObject{{"rating", 5}});
        // An empty contentType stands for a missing header, since looking up an absent header
        // gives an empty value. A request without a body must not announce a type.
        QTest::newRow("GET without body") << QByteArray("GET") << HttpBody{} << QByteArray() << QByteArray();
        QTest::newRow("PATCH with JSON") << QByteArray("PATCH") << HttpBody{json} << QByteArray("application/json")
                                         << QByteArray(R"({"rating":5})");
        QTest::newRow("DELETE with JSON") << QByteArray("DELETE") << HttpBody{json} << QByteArray("application/json")
                                          << QByteArray(R"({"rating":5})");
        QTest::newRow("DELETE without body") << QByteArray("DELETE") << HttpBody{} << QByteArray() << QByteArray();
        // A raw body brings its own content type along, while a JSON body gets application/json
        // without being told.
        QTest::newRow("PUT raw") << QByteArray("PUT") << HttpBody{RawBody{"abc", "text/plain"}}
                                 << QByteArray("text/plain") << QByteArray("abc");
        QTest::newRow("POST JSON") << QByteArray("POST") << HttpBody{json} << QByteArray("application/json")
                                   << QByteArray(R"({"rating":5})");
    }
    void methodsAndBodies() {
        QFETCH(QByteArray, method);
        QFETCH(HttpBody, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, sentBody);
        LocalHttpServer server;
        HttpClient client({.baseUrl = server.origin()});
        HttpRequest request = requestTo("/me/favorites", method);
        request.body = body;
        waitForTask(client.send(request));
        QCOMPARE(server.requests().size(), 1);
        const ReceivedRequest& seen = server.requests().first();
        QCOMPARE(seen.method, method);
        QCOMPARE(seen.header("Content-Type"), contentType);
        QCOMPARE(seen.body, sentBody);
    }

    void multipartFormSendsItsPartsAndBoundary() {
        LocalHttpServer server;
        HttpClient client({.baseUrl = server.origin()});
        HttpRequest request = requestTo("/me/avatar", "POST");
        request.headers.set("Content-Length", "1");  // a caller's length never replaces the real one
        // The hex escape ends at 'P', which is not a hex digit, so this is the byte 0x89 followed
        // by plain text. That byte alone is not valid UTF-8, so a body that went through a text
        // conversion would fail the last check.
        request.body = MultipartForm({MultipartPart("avatar", QByteArray("\x89PNG-bytes"), "a.png", "image/png")});
        waitForTask(client.send(request));
        const ReceivedRequest& seen = server.requests().first();
        // The boundary's value is not set by the test, so only the part in front of it can be
        // compared.
        QVERIFY(seen.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(seen.body.contains(R"(name="avatar"; filename="a.png")"));
        QVERIFY(seen.body.contains("\x89PNG-bytes"));
    }

    void defaultHeadersYieldToRequestHeaders() {
        LocalHttpServer server;
        HttpClient client({.baseUrl = server.origin(),
                           .defaultHeaders = {{"User-Agent", "TAVIRELO/1.0"}, {"Accept", "application/json"}}});
        HttpRequest request = requestTo("/x");
        // Written in lower case while the default is "Accept": header names match regardless of
        // case, so the request's value takes the default's place. User-Agent is not set here and
        // keeps its default.
        request.headers.set("accept", "text/plain");
        // Entries in extra are notes for code inside the process, such as interceptors. They must
        // not turn into headers, which the last check confirms.
        request.extra["requiresAuth"] = true;
        waitForTask(client.send(request));
        const ReceivedRequest& seen = server.requests().first();
        QCOMPARE(seen.header("User-Agent"), QByteArray("TAVIRELO/1.0"));
        QCOMPARE(seen.header("Accept"), QByteArray("text/plain"));
        QVERIFY(seen.header("requiresAuth").isEmpty());
    }

    void answersAreDecodedByTheirContentType() {
        LocalHttpServer server([](const ReceivedRequest& r) -> std::optional<CannedAnswer> {
            // A type ending in +json counts as JSON too, and the charset parameter after it must
            // not get in the way.
            if (r.target == "/json") return CannedAnswer{200, "application/problem+json; charset=utf-8", R"([1,"a"])"};
            if (r.target == "/bad") return CannedAnswer{200, "application/json", "{oops"};
            return CannedAnswer{200, "text/plain", R"({"a":1})"};
        });
        HttpClient client({.baseUrl = server.origin()});
        QCOMPARE(waitForTask(client.send(requestTo("/json"))).json, QJsonValue(QJsonArray{1, "a"}));
        // A broken body labelled as JSON does not fail the call. The answer still arrives, merely
        // without a JSON value, so callers have to check isJson().
        QVERIFY(!waitForTask(client.send(requestTo("/bad"))).isJson());
        const HttpResponse text = waitForTask(client.send(requestTo("/text")));
        QVERIFY(!text.isJson());
        QCOMPARE(text.text(), QStringLiteral(R"({"a":1})"));
        // The same answer was left as text just above, because its type is text/plain even though
        // the body looks like JSON. Setting responseType overrides the declared type.
        HttpRequest forced = requestTo("/text");
        forced.responseType = ResponseType::Json;
        QCOMPARE(waitForTask(client.send(forced)).json.toObject().value("a"), QJsonValue(1));
    }

    void statusOutsideTheAcceptedRangeFailsWithTheAnswer() {
        LocalHttpServer server([](const ReceivedRequest& r) -> std::optional<CannedAnswer> {
            if (r.target == "/missing")
                return CannedAnswer{404, "application/json", R"({"error":{"code":"NOT_FOUND"}})"};
            return CannedAnswer{204, "", ""};
        });
        HttpClient client({.baseUrl = server.origin()});
        const auto failure = failureOf(client.send(requestTo("/missing")));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::BadStatus);
        QCOMPARE(failure->statusCode(), 404);
        // The answer inside a failure is decoded like a successful one, so callers can read the
        // server's error code from it.
        QCOMPARE(failure->response()->json["error"]["code"].toString(), QStringLiteral("NOT_FOUND"));

        QVERIFY(!failureOf(client.send(requestTo("/empty"))));
        // A custom acceptStatus replaces the default rule rather than adding to it: the same 204
        // that just passed is refused here because it is not 200.
        HttpClient onlyOk({.baseUrl = server.origin(), .acceptStatus = [](int status) { return status == 200; }});
        const auto refused = failureOf(onlyOk.send(requestTo("/empty")));
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), 204);
    }

    void interceptorsRunInOrderAndMayChangeTheRequest() {
        LocalHttpServer server;
        QStringList log;
        HttpClient client({.baseUrl = server.origin()});
        auto first = std::make_shared<RecordingInterceptor>("first", &log);
        auto second = std::make_shared<RecordingInterceptor>("second", &log);
        first->requestHook = [](HttpRequest r) {
            r.headers.set("X-Step", "first");
            r.extra["seen"] = true;
            return r;
        };
        second->requestHook = [](HttpRequest r) {
            // The header is extended only if the mark set by the first hook is visible. The result
            // "first+second" therefore shows that the second hook received the request as the
            // first one returned it.
            if (r.extra.value("seen").toBool()) r.headers.set("X-Step", r.headers.value("X-Step") + "+second");
            return r;
        };
        client.addInterceptor(first);
        client.addInterceptor(second);
        const HttpResponse response = waitForTask(client.send(requestTo("/x")));
        // Response hooks run in the order the interceptors were added, the same as request hooks,
        // not in reverse.
        QCOMPARE(log, QStringList({"first.request", "second.request", "first.response", "second.response"}));
        QCOMPARE(server.requests().first().header("X-Step"), QByteArray("first+second"));
        // The response carries the request as the interceptors left it, including extra, so later
        // code can read marks set on the way out.
        QCOMPARE(response.request.extra.value("seen"), QVariant(true));
    }

    void interceptorMayAnswerRefuseOrRecover() {
        LocalHttpServer server([](const ReceivedRequest& r) -> std::optional<CannedAnswer> {
            if (r.header("X-Retry") == "1") return CannedAnswer{200, "application/json", R"({"ok":true})"};
            return CannedAnswer{401, "application/json", R"({"error":{"code":"TOKEN_EXPIRED"}})"};
        });
        QStringList log;
        HttpClient client({.baseUrl = server.origin()});
        // Has no interceptors, so the replay doesn't pass through the error hook again. Replaying
        // through the first client would call the hook anew for each replay that failed.
        HttpClient plain({.baseUrl = server.origin()});
        auto interceptor = std::make_shared<RecordingInterceptor>("auth", &log);
        client.addInterceptor(interceptor);

        // Recover: the error hook sends the request again and answers with the replay's answer.
        interceptor->errorHook = [&](HttpFailure failure) -> HttpErrorStep {
            // The failure keeps the request that led to it, so the hook can copy it and add a
            // header instead of building it from scratch. The server answers 401 without X-Retry
            // and 200 with it.
            HttpRequest again = failure.request();
            again.headers.set("X-Retry", "1");
            return waitForTask(plain.send(again));
        };
        QCOMPARE(waitForTask(client.send(requestTo("/x"))).json["ok"], QJsonValue(true));
        // One request for the 401 and one for the replay. The count staying at 2 further down
        // shows that the later calls never reach the server.
        QCOMPARE(server.requests().size(), 2);

        // Answer without sending.
        interceptor->requestHook = [](HttpRequest r) -> HttpRequestStep {
            return HttpResponse{r, 200, {}, "cached", QJsonValue("cached")};
        };
        QCOMPARE(waitForTask(client.send(requestTo("/y"))).json, QJsonValue("cached"));
        QCOMPARE(server.requests().size(), 2);

        // Refuse: the thrown error travels as the failure's cause and no error hook runs.
        log.clear();
        // The error hook set earlier is still in place, so the missing "auth.error" entry means
        // that it was skipped, not that there was none to run.
        interceptor->requestHook = [](HttpRequest) -> HttpRequestStep { throw std::runtime_error("no token"); };
        const auto failure = failureOf(client.send(requestTo("/z")));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::Unknown);
        // The cause is kept as an exception pointer, so its type can only be checked by throwing
        // it again.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(failure->cause()));
        QCOMPARE(log, QStringList({"auth.request"}));
        QCOMPARE(server.requests().size(), 2);
    }

    void connectionRefusedIsAConnectionError() {
        quint16 closedPort;
        {
            // Listening without a port number lets the system pick a free one. The probe closes at
            // the end of this block, so nothing listens there when the client connects.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            closedPort = probe.serverPort();
        }
        HttpClient client;
        const auto failure = failureOf(client.send(requestTo(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort))));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::ConnectionError);
        // No answer ever arrived, so response() is empty. Code that handles failures must check it
        // before reading a status or body.
        QVERIFY(!failure->response());
        QVERIFY(!failure->errorText().isEmpty());
    }

    void timeoutsFollowTheVirtualClock() {
        VirtualClock clock;
        // An empty optional makes the server take the request but send nothing back, which leaves
        // the call waiting.
        LocalHttpServer silent([](const ReceivedRequest&) { return std::optional<CannedAnswer>(); });
        HttpClient client({.baseUrl = silent.origin(),
                           .timeouts = {std::chrono::seconds(15), std::chrono::seconds(30), std::chrono::seconds(30)}},
                          std::make_shared<NetworkTransport>(QSslConfiguration::defaultConfiguration(),
                                                             NetworkTransport::CertificateCheck{}, clock));

        // Plain HTTP: once the request is out, only the receive time-out applies.
        auto call = client.send(requestTo("/slow"));
        // Waits in real time until the server holds the request. Moving the clock sooner could let
        // the connect time-out end the call before the receive phase begins.
        QTRY_COMPARE(silent.requests().size(), 1);
        // This goes well past the 15-second connect limit, so a call still pending also shows that
        // the connect time-out no longer counts. The last millisecond brings the total to exactly
        // 30,000.
        clock.advance(std::chrono::milliseconds(29999));
        QVERIFY(!call.isReady());
        clock.advance(std::chrono::milliseconds(1));
        auto failure = failureOf(std::move(call));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::ReceiveTimeout);

        // TLS to a server that never speaks: the handshake never ends, so the connect time-out applies.
        auto secure = client.send(requestTo(QStringLiteral("https://127.0.0.1:%1/x").arg(silent.port())));
        // The clock already stands at 30,000 ms, and the limit counts from this send, so it falls
        // at 45,000. This step reaches 44,999 and the next one meets it.
        clock.advance(std::chrono::milliseconds(14999));
        QVERIFY(!secure.isReady());
        clock.advance(std::chrono::milliseconds(1));
        failure = failureOf(std::move(secure));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::ConnectTimeout);
        QVERIFY(failure->isTimeout());
    }

    void cancelTokenAbortsBeforeAndDuringTheRequest() {
        LocalHttpServer silent([](const ReceivedRequest&) { return std::optional<CannedAnswer>(); });
        HttpClient client({.baseUrl = silent.origin()});
        CancelToken token;
        HttpRequest request = requestTo("/x");
        // The request's copy and the local token share one state, so cancelling the local one
        // below reaches the call already under way.
        request.cancelToken = token;
        auto call = client.send(request);
        // Makes sure the request is really out, so that the cancel hits a running exchange and not
        // one still being set up.
        QTRY_COMPARE(silent.requests().size(), 1);
        token.cancel();
        auto failure = failureOf(std::move(call));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::Cancelled);

        // A token stays cancelled once used. Sending the same request again fails before anything
        // goes out, and the server's count remains 1.
        failure = failureOf(client.send(request));
        QCOMPARE(failure->kind(), HttpFailure::Kind::Cancelled);
        QCOMPARE(silent.requests().size(), 1);
    }

    // An answer whose length says it is past the byte limit fails at once, before its body arrives.
    void aDeclaredLengthPastTheLimitFailsAtTheHead() {
        VirtualClock clock;  // never moved: no time-out ends the call
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // Announces 5000 bytes but sends three and keeps the connection open. A client
                // that waited for the whole body would never finish, so a prompt failure can only
                // come from the declared length.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 5000\r\n\r\n\xff\xd8\xff");
            });
        });
        HttpClient client({}, std::make_shared<NetworkTransport>(QSslConfiguration::defaultConfiguration(),
                                                                 NetworkTransport::CertificateCheck{}, clock));
        HttpRequest request = requestTo(QStringLiteral("http://127.0.0.1:%1/anh.jpg").arg(server.serverPort()));
        // One byte less than the declared length, the smallest excess that must fail.
        request.maxBodyBytes = 4999;
        auto call = client.send(request);
        // Bounds the wait in real time, since the unmoved virtual clock can't end a stuck call.
        QTRY_VERIFY(call.isReady());
        const auto failure = failureOf(std::move(call));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::TooLarge);
    }

    void redirectsStopAtTheLimit() {
        LocalHttpServer server([](const ReceivedRequest& r) -> std::optional<CannedAnswer> {
            // The target is the hop number: "/0" leads to "/1", "/2" and "/3", where the answer is
            // given. That makes three redirects, so a limit of 3 just suffices, while a limit of 2
            // fails on the third.
            const int hop = r.target.mid(1).toInt();
            if (hop < 3) return CannedAnswer{302, "", "", {{"Location", "/" + QByteArray::number(hop + 1)}}};
            return CannedAnswer{200, "application/json", R"({"hop":3})"};
        });
        HttpClient three({.baseUrl = server.origin(), .maxRedirects = 3});
        QCOMPARE(waitForTask(three.send(requestTo("/0"))).json["hop"], QJsonValue(3));
        HttpClient two({.baseUrl = server.origin(), .maxRedirects = 2});
        const auto failure = failureOf(two.send(requestTo("/0")));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::Unknown);
    }
};

// Supplies a main with an event loop but no GUI, which the sockets and waits need. The .moc file
// is included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TstHttpClient)
#include "tst_http_client.moc"
