// Two figures against the local stand-in over loopback.
// 1. Events: the stand-in sends 10,000 title updates in one burst to the viewer's channel, read at once by
//    the realtime client (frame checks, JSON, decoding, the signal) and by a reference that only reads them
//    with a bare QWebSocket and QJsonDocument; for each, frames per second over the burst and the 50th and
//    99th percentiles from the stand-in's send to the reader (both stamps from the system clock, in µs).
// 2. Folding: 100 events in one second, each asking the notification poller for a poll, while every poll
//    takes 200 ms at the stand-in; the requests sent beside the 100 a poller without folding would send.

#include "core/db/app_database.h"
#include "core/realtime/pusher_client.h"
#include "data/notifications/notification_poller.h"
#include "stand_in_api.h"
#include "stand_in_realtime.h"
#include "toolkit/async/detached.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::realtime;
using test::DevServer;

namespace {

constexpr int kEvents = 10000;
const QString kChannel = QStringLiteral("private-user-") + QLatin1String(DevServer::freeUserId);

qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct Reading {
    std::vector<qint64> latenciesUs;
    qint64 firstUs = 0;
    qint64 lastUs = 0;

    void add(qint64 sentUs) {
        const qint64 now = nowUs();
        if (latenciesUs.empty()) firstUs = now;
        lastUs = now;
        latenciesUs.push_back(now - sentUs);
    }
    bool done() const { return int(latenciesUs.size()) >= kEvents; }
    void print(const char* name) {
        std::sort(latenciesUs.begin(), latenciesUs.end());
        const auto at = [&](double q) { return latenciesUs[size_t(q * double(latenciesUs.size() - 1))] / 1000.0; };
        const double seconds = double(std::max<qint64>(lastUs - firstUs, 1)) / 1e6;
        std::printf("%-34s %9.0f frames/s   p50 %7.2f ms   p99 %7.2f ms   (%zu read)\n", name,
                    double(latenciesUs.size()) / seconds, at(0.5), at(0.99), latenciesUs.size());
    }
};

// The reference: a bare socket that subscribes with the same signature and then only parses what it reads.
struct BareReader {
    QWebSocket socket;
    Reading reading;
    bool subscribed = false;

    BareReader(const QUrl& url, const PusherAuthorizer& authorize) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this, authorize](const QString& text) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString event = frame.value(QLatin1String("event")).toString();
            const QJsonObject data = QJsonDocument::fromJson(frame.value(QLatin1String("data")).toString().toUtf8()).object();
            if (event == QLatin1String("pusher:connection_established")) {
                runDetached(subscribe(data.value(QLatin1String("socket_id")).toString(), authorize));
            } else if (event == QLatin1String("pusher_internal:subscription_succeeded")) {
                subscribed = true;
            } else if (event == QLatin1String("movie-updated")) {
                reading.add(data.value(QLatin1String("message")).toString().toLongLong());
            }
        });
        socket.open(url);
    }
    QCoro::Task<> subscribe(QString socketId, PusherAuthorizer authorize) {
        const QString auth = co_await authorize(socketId, kChannel);
        const QJsonObject data{{QStringLiteral("auth"), auth}, {QStringLiteral("channel"), kChannel}};
        socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("pusher:subscribe")}, {QStringLiteral("data"), data}})
                .toJson(QJsonDocument::Compact)));
    }
};

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

int events(test::StandInApi& stand) {
    const PusherSettings settings = test::standInPusherSettings();
    const PusherAuthorizer authorize = apiPusherAuthorizer(stand.api, settings);
    PusherClient client(settings, QString::fromLatin1(DevServer::freeUserId), authorize,
                        test::standInPusherOptions(stand.server, SystemTimerFactory::instance()));
    Reading clientReading;
    QObject::connect(&client, &PusherClient::eventReceived, [&](const RealtimeEvent& event) {
        if (const auto* update = std::get_if<MovieUpdatedEvent>(&event)) clientReading.add(update->message->toLongLong());
    });
    client.start();
    BareReader bare(test::standInPusherEndpoint(stand.server)(settings), authorize);
    if (!waitUntil([&] { return client.state() == PusherConnectionState::subscribed && bare.subscribed; }, 10000)) {
        std::fprintf(stderr, "the readers did not subscribe\n");
        return 1;
    }
    stand.server.realtimeAdmin(QStringLiteral("publish"),
                               {{"userId", DevServer::freeUserId}, {"event", "movie-updated"}, {"count", kEvents},
                                {"stamp", true}, {"data", QJsonObject{{"movieId", "dc47c61a2135e692580530c9"}}}});
    if (!waitUntil([&] { return clientReading.done() && bare.reading.done(); }, 60000)) {
        std::fprintf(stderr, "not every event arrived: client %zu, reference %zu\n", clientReading.latenciesUs.size(),
                     bare.reading.latenciesUs.size());
        return 1;
    }
    std::printf("%d title updates in one burst, both readers on one socket each, read in the same run\n", kEvents);
    clientReading.print("PusherClient (checks and decoding)");
    bare.reading.print("bare QWebSocket + QJsonDocument");
    return 0;
}

int folding(test::StandInApi& stand) {
    const QString path = QStringLiteral("/api/v1/notifications/poll");
    stand.server.addFault({{"path", path}, {"kind", "delay"}, {"delayMs", 200}});
    QTemporaryDir folder;
    db::AppDatabase database([&] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); });
    NotificationRepository repository(stand.api);
    NotificationPoller poller(repository, database, SystemClock::instance(), SystemTimerFactory::instance());
    stand.server.resetRequests();
    int asked = 0;
    QTimer events;
    QObject::connect(&events, &QTimer::timeout, [&] {
        runDetached(poller.pollNow());
        if (++asked == 100) events.stop();
    });
    events.start(10);
    waitUntil([&] { return asked == 100; }, 10000);
    waitUntil([] { return false; }, 600);  // the poll in flight and its one follow-up end
    std::printf("100 events in 1 s, polls taking 200 ms: %d requests (one a poll without folding: 100)\n",
                stand.server.requestCount(path, "GET"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    test::StandInApi stand;
    const bool ready = stand.server.isRunning();
    if (ready) stand.signIn(QString::fromLatin1(DevServer::freeUserId));
    else std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(stand.server.errorString()));
    return !ready || events(stand) != 0 ? 1 : folding(stand);
}
