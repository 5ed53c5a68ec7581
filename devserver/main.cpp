// tavirelo-devserver: the local stand-in for the service, for tests and the demo.
//   tavirelo-devserver [--https-port N] [--http-port N] [--realtime-port N] [--pusher-secret S] [--keys DIR]
//                      [--media DIR]
// Ports default to free ones. The first line on standard output is one JSON object with the ports, the
// hosts, the per-run admin secret and the test CA; diagnostics go to standard error.

#include "stand_in_service.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QJsonDocument>
#include <QtGui/QGuiApplication>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using namespace tavirelo::devserver;

int main(int argc, char* argv[]) {
#ifdef Q_OS_LINUX
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test or demo that started us
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // pictures are drawn with QPainter; no display needed
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the TAVIRELO service"));
    parser.addHelpOption();
    const QCommandLineOption httpsPort(QStringLiteral("https-port"), QStringLiteral("HTTPS port (0: a free one)"),
                                       QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("plain HTTP port (0: a free one)"),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption keys(QStringLiteral("keys"), QStringLiteral("folder of the keys the build generated"),
                                  QStringLiteral("dir"), QStringLiteral(TAVIRELO_DEVSERVER_KEYS_DIR));
    const QCommandLineOption media(QStringLiteral("media"),
                                   QStringLiteral("folder of the media scripts/setup generated"), QStringLiteral("dir"),
                                   QStringLiteral(TAVIRELO_DEVSERVER_MEDIA_DIR));
    const QCommandLineOption realtimePort(QStringLiteral("realtime-port"),
                                          QStringLiteral("realtime WebSocket port (0: a free one)"), QStringLiteral("port"),
                                          QStringLiteral("0"));
    const QCommandLineOption pusherSecret(QStringLiteral("pusher-secret"),
                                          QStringLiteral("secret that signs realtime subscriptions (default: a random one)"),
                                          QStringLiteral("secret"));
    parser.addOptions({httpsPort, httpPort, keys, media, realtimePort, pusherSecret});
    parser.process(app);

    StandInService service({quint16(parser.value(httpsPort).toUInt()), quint16(parser.value(httpPort).toUInt()),
                            parser.value(keys), parser.value(media), quint16(parser.value(realtimePort).toUInt()),
                            parser.value(pusherSecret).toUtf8(), QStringLiteral(TAVIRELO_DEVSERVER_CHECKOUT_HOST)});
    QString error;
    if (!service.start(&error)) {
        logLine(QStringLiteral("devserver: cannot start: ") + error);
        return 1;
    }
    const QByteArray ready = QJsonDocument(service.readyInfo()).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(ready.constData(), 1, size_t(ready.size()), stdout);
    std::fflush(stdout);
    return app.exec();
}
