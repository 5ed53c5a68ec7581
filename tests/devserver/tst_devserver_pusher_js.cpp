// The stand-in's realtime service spoken to by an independent client of the protocol: pusher-js (installed by
// scripts/setup) run with the machine's node subscribes to the viewer's private channel through the stand-in's
// authorisation as it sends it by default, receives an event published there, and is refused another viewer's
// channel.

#include "devserver.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

using tavirelo::test::DevServer;

class TestDevserverPusherJs : public QObject {
    Q_OBJECT

private slots:
    // Three programs' worth of behaviour meet here: the server under test, node running the peer
    // script, and this test, which follows the peer only through the lines it prints. Each wait
    // must succeed before the next step, so the event is published only once the subscription
    // stands.
    void subscribesToItsOwnChannelAndIsRefusedAnothers() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // If the variable is unset the paths start at the root, and the check for pusher-js below
        // fails first.
        const QString source = qEnvironmentVariable("TAVIRELO_SOURCE_DIR");
        const QString modules = source + QStringLiteral("/.deps/npm/node_modules");
        QVERIFY2(QFileInfo::exists(modules + QStringLiteral("/pusher-js")), "pusher-js is missing: run scripts/setup");
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        QVERIFY2(!node.isEmpty(), "node is not on PATH");

        const QString own = QStringLiteral("private-user-") + QLatin1String(DevServer::freeUserId);
        const QString other = QStringLiteral("private-user-") + QLatin1String(DevServer::vipUserId);
        QUrl auth = server.httpsBase();
        auth.setPath(QStringLiteral("/api/v1/pusher/auth"));
        QProcess peer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // NODE_PATH lets node find pusher-js outside the script's own folder. The extra CA makes
        // node accept the test certificate on the https authorisation call.
        environment.insert(QStringLiteral("NODE_PATH"), modules);
        environment.insert(QStringLiteral("NODE_EXTRA_CA_CERTS"), server.caCertificatePath());
        peer.setProcessEnvironment(environment);
        // Errors go straight to the test's output, while standard output stays readable for the
        // lines awaited below.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(node, {source + QStringLiteral("/tests/devserver/pusher_js_peer.js"), QStringLiteral("8f3c1a7d2e9b4c6f0a15"),
                          QString::number(server.realtimeBase().port()), auth.toString(),
                          server.mintTokens(DevServer::freeUserId).value("accessToken").toString(), own, other});
        QVERIFY(peer.waitForStarted());
        QStringList lines;
        // Collects complete lines until the wanted one appears or 20 s pass. Lines are kept, so
        // one that arrived during an earlier wait is still found, whatever the order.
        const auto heard = [&](const QString& line) {
            return QTest::qWaitFor([&] {
                while (peer.canReadLine()) lines.append(QString::fromUtf8(peer.readLine()).trimmed());
                return lines.contains(line);
            }, 20000);
        };
        QVERIFY2(heard(QStringLiteral("subscribed ") + own), qPrintable(lines.join('\n')));
        QVERIFY2(heard(QStringLiteral("refused ") + other + QStringLiteral(" 403")), qPrintable(lines.join('\n')));
        // pusher-js posted a form, as it does unless told otherwise.
        QVERIFY(server.lastRequest(QStringLiteral("/api/v1/pusher/auth"), "POST")
                    .value("headers").toObject().value("content-type").toString()
                    .startsWith(QStringLiteral("application/x-www-form-urlencoded")));

        const QJsonObject published = server.realtimeAdmin(
            QStringLiteral("publish"), {{"userId", DevServer::freeUserId}, {"event", "account-notice"},
                                        {"data", QJsonObject{{"kind", "comment_reply"}, {"id", "n1"}}}});
        // Exactly one connection, the peer's, is subscribed to this user's channel.
        QCOMPARE(published.value("delivered").toInt(), 1);
        // QJsonObject keeps its keys sorted, so "id" comes before "kind" although they were
        // written the other way round.
        QVERIFY2(heard(QStringLiteral("event %1 account-notice {\"id\":\"n1\",\"kind\":\"comment_reply\"}").arg(own)),
                 qPrintable(lines.join('\n')));
        QVERIFY(!lines.contains(QStringLiteral("subscribed ") + other));

        // The end of its input is the peer's signal to finish; it must then exit by itself with
        // code 0 within 10 s.
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished(10000));
        QCOMPARE(peer.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDevserverPusherJs)
#include "tst_devserver_pusher_js.moc"
