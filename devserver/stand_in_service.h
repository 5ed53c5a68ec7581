// The stand-in service: its HTTPS and HTTP listeners, the routes of every area, and the admin endpoint
// (/__admin/..., refused without the per-run secret) that tests use to inject faults, read request counts
// and drive sessions and the configuration.
#pragma once

#include "accounts.h"
#include "auth_service.h"
#include "bank_orders.h"
#include "catalogue.h"
#include "comments.h"
#include "donations.h"
#include "free_hd.h"
#include "gallery_images.h"
#include "endpoints.h"
#include "external_play.h"
#include "faults.h"
#include "http_server.h"
#include "media_files.h"
#include "notifications.h"
#include "playback_sessions.h"
#include "offline_downloads.h"
#include "offline_watch_time.h"
#include "profile.h"
#include "realtime_server.h"
#include "releases.h"
#include "request_log.h"
#include "service_clock.h"
#include "shop.h"
#include "signed_config.h"
#include "stories.h"
#include "title_refs.h"
#include "tv_sign_in.h"
#include "viewer_library.h"
#include "vip_payments.h"

#include <memory>

namespace tavirelo::devserver {

inline constexpr char adminSecretHeader[] = "x-devserver-admin";

class StandInService : public QObject {
    Q_OBJECT
public:
    struct Options {
        quint16 httpsPort = 0;
        quint16 httpPort = 0;
        QString keysDir;
        QString mediaDir;
        quint16 realtimePort = 0;
        QByteArray pusherSecret;  // signs channel subscriptions; a random one when empty
        QString checkoutHost;  // where the bank orders' checkout pages are: "host" or "host:port"
    };

    explicit StandInService(const Options& options);
    bool start(QString* error);
    // The first line the program prints: ports, hosts, admin secret and the test CA, for the test helper.
    QJsonObject readyInfo() const;

private:
    void handle(HttpConnection* connection, HttpRequest request);
    HttpResponse handleAdmin(const HttpRequest& request);
    void registerAdminRoutes();

    Options options_;
    QString keyId_;
    bool signingKeyLoaded_ = false;
    QByteArray adminSecret_;
    Endpoints endpoints_;
    ServiceClock clock_;
    Router api_;
    Router admin_;
    FaultTable faults_;
    RequestLog log_;
    PosterArt art_;
    std::unique_ptr<SignedConfig> config_;
    Accounts accounts_;
    AuthService auth_;
    TitleRefs titles_;
    ViewerLibrary library_;
    Notifications notifications_;
    Comments comments_;
    Profile profile_;
    TvSignIn tv_;
    BankOrders bankOrders_;
    VipPayments vipPayments_;
    Shop shop_;
    Donations donations_;
    Releases releases_;
    Catalogue catalogue_;
    FreeHd freeHd_;
    MediaSigner signer_;
    MediaFiles media_;
    GalleryImages gallery_;
    Stories stories_;
    PlaybackSessions playback_;
    OfflineDownloads offline_;
    OfflineWatchTime offlineWatchTime_;
    ExternalPlay external_;
    RealtimeServer realtime_;
    HttpServer server_;
};

}  // namespace tavirelo::devserver
