/*
 * Builds every area of the service, wires the areas to each other and to two routers, and passes
 * each incoming request through fault injection to its route. The constructor loads keys and
 * registers routes, start() checks the keys and opens the listeners, and readyInfo() then reports
 * where they are. Requests under /__admin/ take a separate path with its own router and secret,
 * while the rest are logged, matched against the fault table, answered, cut to the requested range
 * and sent. The areas share the accounts, the clock and the endpoints by reference.
 */
#include "stand_in_service.h"

#include "fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtNetwork/QSslKey>

namespace tavirelo::devserver {

namespace {

// A file that can't be opened gives the same empty result as an empty one; start() turns that into
// its error for the key id and the private key.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Taken from the same fixture as the signed configuration's payload, so the realtime server
// expects the key that clients are told to use.
QString configuredPusherKey() {
    return loadFixture(QStringLiteral("config.json")).object().value(QStringLiteral("pusher")).toObject().value(QStringLiteral("key")).toString();
}

// The suffix for the log line in handle(); empty without a fault, so ordinary lines end after the
// status.
QString faultName(const std::optional<Fault>& fault) {
    if (!fault)
        return {};
    return QStringLiteral(" [fault ") + fault->toJson().value(QStringLiteral("kind")).toString() + QLatin1Char(']');
}

}  // namespace

// Members are built in the order the header declares them, whatever the order of this list. One
// that is passed to another here, as titles_ and library_ are to playback_, must therefore be
// declared before it.
StandInService::StandInService(const Options& options)
    : options_(options),
      keyId_(QString::fromLatin1(readFile(options.keysDir + QStringLiteral("/config-signing.keyid")).trimmed())),
      accounts_(art_),
      auth_(accounts_),
      library_(accounts_, titles_),
      notifications_(accounts_, titles_),
      comments_(accounts_, titles_, notifications_, clock_),
      profile_(accounts_),
      tv_(accounts_),
      bankOrders_(options.checkoutHost),
      vipPayments_(accounts_, bankOrders_, notifications_),
      shop_(accounts_, art_),
      donations_(accounts_, bankOrders_),
      releases_(accounts_),
      catalogue_(art_, accounts_, library_),
      freeHd_(art_, endpoints_),
      signer_(clock_),
      media_(options.mediaDir, endpoints_, &signer_),
      gallery_(art_, endpoints_),
      stories_(options.mediaDir, endpoints_),
      playback_(accounts_, titles_, library_, endpoints_, clock_),
      offline_(accounts_, titles_, endpoints_, clock_, signer_, options.mediaDir),
      offlineWatchTime_(accounts_),
      external_(endpoints_, media_, options.mediaDir),
      realtime_(accounts_, clock_, configuredPusherKey(), options.pusherSecret.isEmpty() ? randomHex(32).toLatin1() : options.pusherSecret),
      server_([this](HttpConnection* connection, HttpRequest request) { handle(connection, std::move(request)); }) {
    adminSecret_ = randomHex(24).toLatin1();
    Ed25519Key signingKey = Ed25519Key::fromPemFile(options.keysDir + QStringLiteral("/config-signing.key"));
    // Noted before the key is moved into config_, since signingKey must not be relied on
    // afterwards. A constructor has no error to return, so start() reports a missing key.
    signingKeyLoaded_ = !signingKey.isNull();
    config_ =
        std::make_unique<SignedConfig>(std::move(signingKey), keyId_, endpoints_, QDateTime::currentDateTimeUtc());
    config_->registerRoutes(api_, admin_);
    accounts_.registerRoutes(api_, admin_);
    auth_.registerRoutes(api_, admin_);
    library_.registerRoutes(api_, admin_);
    notifications_.registerRoutes(api_, admin_);
    comments_.registerRoutes(api_, admin_);
    profile_.registerRoutes(api_);
    tv_.registerRoutes(api_, admin_);
    bankOrders_.registerRoutes(api_, admin_);
    vipPayments_.registerRoutes(api_, admin_);
    shop_.registerRoutes(api_, admin_);
    donations_.registerRoutes(api_);
    releases_.registerRoutes(api_, admin_);
    catalogue_.registerRoutes(api_, admin_);
    freeHd_.registerRoutes(api_, admin_);
    media_.registerRoutes(api_);
    gallery_.registerRoutes(api_);
    stories_.registerRoutes(api_);
    playback_.registerRoutes(api_, admin_);
    offline_.registerRoutes(api_, admin_);
    offlineWatchTime_.registerRoutes(api_, admin_);
    external_.registerRoutes(api_, admin_);
    // external_ is declared after playback_ and so can't be a constructor argument of it; it is
    // handed over here, once both exist.
    playback_.setExternalPlay(&external_);
    clock_.registerRoutes(admin_);
    realtime_.registerRoutes(api_, admin_);
    // realtime_ is built after both of these for the same reason, so its event channel is passed
    // on afterwards.
    notifications_.setUserEvents(realtime_.userEvents());
    playback_.setUserEvents(realtime_.userEvents());
    registerAdminRoutes();
}

// Returns false with *error set when keys, certificates or a listener are missing. The ports in
// endpoints_ are filled in at the end, so addresses built from them are right once this has
// returned true.
bool StandInService::start(QString* error) {
    const QString keys = options_.keysDir + QLatin1Char('/');
    if (keyId_.isEmpty() || !signingKeyLoaded_) {
        *error = QStringLiteral("no signing key in ") + options_.keysDir;
        return false;
    }
    const QSslKey privateKey(readFile(keys + QStringLiteral("server.key")), QSsl::Ec);
    // The server's own certificate has to come first, followed by the CA that issued it.
    // fromPath() gives an empty list for a missing file, so without ca.pem the size is 1 and the
    // check below fails.
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(keys + QStringLiteral("server.pem")) +
                                         QSslCertificate::fromPath(keys + QStringLiteral("ca.pem"));
    if (privateKey.isNull() || chain.size() != 2) {
        *error = QStringLiteral("no server certificate in ") + options_.keysDir;
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(privateKey);
    // On the server side this means that clients are not asked for a certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Missing media is logged and not treated as an error, as the other routes work without it.
    if (!media_.available())
        logLine(
            QStringLiteral("devserver: no media in %1 (run scripts/setup); /media answers 404").arg(options_.mediaDir));
    if (!server_.listen({QHostAddress(QLatin1String(mainHost)), QHostAddress(QLatin1String(mirrorHost))},
                        options_.httpsPort, options_.httpPort, tls, error)) {
        return false;
    }
    if (!realtime_.listen(QHostAddress(QLatin1String(mainHost)), options_.realtimePort, error))
        return false;
    // Read back from the server instead of from options_, where a port may be 0, which leaves the
    // choice to the system.
    endpoints_.httpsPort = server_.httpsPort();
    endpoints_.httpPort = server_.httpPort();
    return true;
}

// Meaningful after start() has succeeded, since the ports are known from then on.
QJsonObject StandInService::readyInfo() const {
    return {{QStringLiteral("https"), endpoints_.httpsPort},
            {QStringLiteral("http"), endpoints_.httpPort},
            {QStringLiteral("realtime"), realtime_.port()},
            {QStringLiteral("hosts"), QJsonArray{QLatin1String(mainHost), QLatin1String(mirrorHost)}},
            {QStringLiteral("adminSecret"), QString::fromLatin1(adminSecret_)},
            {QStringLiteral("caCertificate"), options_.keysDir + QStringLiteral("/ca.pem")},
            {QStringLiteral("keyId"), keyId_},
            {QStringLiteral("media"), media_.available()}};
}

// The steps depend on their order: a fault may alter the full response, the range is then cut from
// that altered body, and reshape() and delivery() work on the piece that is left.
void StandInService::handle(HttpConnection* connection, HttpRequest request) {
    // Admin requests skip the log and the fault table, so a test's own calls don't show up in its
    // counts, and a fault can't block the call that clears it.
    if (request.path.startsWith(QLatin1String("/__admin/"))) {
        const HttpResponse response = handleAdmin(request);
        logLine(QStringLiteral("devserver: admin %1 %2 %3")
                    .arg(QString::fromLatin1(request.method), request.path)
                    .arg(response.status));
        connection->respond(response, {});
        return;
    }
    log_.record(request);
    const std::optional<Fault> fault = faults_.take(request);
    // A Status fault answers in place of the route, so the handler doesn't run and changes no
    // state.
    HttpResponse response = fault && fault->kind == Fault::Kind::Status ? fault->response() : api_.dispatch(request);
    if (fault) fault->alter(response);
    if (!fault || fault->kind != Fault::Kind::IgnoreRange) applyRange(fault ? fault->rangeRequest(request) : request, response);
    if (fault) fault->reshape(response);
    Delivery delivery = fault ? fault->delivery(response) : Delivery{};
    // The route's own delay adds to the fault's: the "slow" configuration's 15000 ms and a fault
    // of 2000 ms make 17000.
    delivery.delayMs += response.delayMs;
    logLine(
        QStringLiteral("devserver: %1 %2 %3 %4 %5%6")
            .arg(request.secure ? u"https" : u"http", request.host(), QString::fromLatin1(request.method), request.path)
            .arg(response.status)
            .arg(faultName(fault)));
    connection->respond(response, delivery);
}

HttpResponse StandInService::handleAdmin(const HttpRequest& request) {
    // Checked before the router sees the request, so without the secret an unknown admin path
    // answers 403 as well.
    if (!sameSecret(request.header(adminSecretHeader), adminSecret_))
        return apiError(403, QStringLiteral("FORBIDDEN"), QStringLiteral("admin secret missing or wrong"));
    return admin_.dispatch(request);
}

void StandInService::registerAdminRoutes() {
    admin_.get(QStringLiteral("/__admin/faults"), [this](const HttpRequest&) {
        return HttpResponse::json({{QStringLiteral("faults"), faults_.list()}});
    });
    admin_.post(QStringLiteral("/__admin/faults"), [this](const HttpRequest& request) {
        QString error;
        const int id = faults_.add(request.jsonBody(), &error);
        // An id of 0 means the fault was not accepted, and error then holds the reason.
        return id ? HttpResponse::json({{QStringLiteral("id"), id}})
                  : apiError(400, QStringLiteral("BAD_REQUEST"), error);
    });
    admin_.del(QStringLiteral("/__admin/faults"), [this](const HttpRequest&) {
        faults_.clear();
        return HttpResponse::json({});
    });
    admin_.get(QStringLiteral("/__admin/requests"), [this](const HttpRequest&) {
        return HttpResponse::json({{QStringLiteral("requests"), log_.counts()}});
    });
    admin_.del(QStringLiteral("/__admin/requests"), [this](const HttpRequest&) {
        log_.clear();
        return HttpResponse::json({});
    });
    admin_.get(QStringLiteral("/__admin/requests/last"), [this](const HttpRequest& request) {
        // Decoded in full, so a path sent as %2Fapi%2Fv1%2Fconfig is looked up as /api/v1/config.
        const auto last = log_.last(request.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded),
                                    request.query.queryItemValue(QStringLiteral("method")).toLatin1());
        return last ? HttpResponse::json(*last)
                    : apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such request"));
    });
}

}  // namespace tavirelo::devserver
