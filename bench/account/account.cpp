// The account page's previews against the local stand-in: from asking for the six of them (shop balance,
// devices, favourites, payments, history, notifications) to the first frame that shows every pane filled
// (requests, reading, the views' conversions, the panes, the paint), beside the same six requests made at
// once by a bare API client in the same run. Without a display it starts itself again under Xvfb.

#include "data/auth/auth_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/account/account_qml.h"
#include "test_identity.h"

#include "../support/median_time.h"
#include "../support/stand_in_view.h"
#include "../support/under_xvfb.h"

#include <QCoro/QCoroTask>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tavirelo;

namespace {

constexpr int kRuns = 21;

// Every pane of the desktop view at once, and the cultivation card; ready when all six have their data.
const QByteArray kPanes = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: page
    readonly property bool ready: [realm, devices, favorites, payments, history, notices].every(w => w.hasValue && !w.loading)
            && !realm.value.loading
    function reload() { ["shop", "devices", "favorites", "payments", "history", "notifications"].forEach(p => AccountActions.reload(page, p)) }
    color: KxTheme.background
    Watch { id: realm; provider: "accountRealmProvider" }
    Watch { id: devices; provider: "accountDeviceListProvider" }
    Watch { id: favorites; provider: "accountFavoriteListProvider" }
    Watch { id: payments; provider: "accountPaymentListProvider" }
    Watch { id: history; provider: "accountHistoryListProvider" }
    Watch { id: notices; provider: "accountNotificationListProvider" }
    Flow {
        anchors.fill: parent
        spacing: 16
        AccountRealmCard { width: 320; realm: realm.value ?? ({}) }
        Repeater {
            model: ["history", "favorites", "notifications", "payments", "devices"]
            AccountDesktopPane { required property string modelData; width: 900; tab: modelData; openAction: () => {} }
        }
    }
}
)";

// Starts all six requests before awaiting the first: a QCoro task runs as soon as it is called, up
// to its first suspension. With co_await directly on each call they would go out one after
// another, and the reference would measure six round trips in a row.
QCoro::Task<> bareRequests(network::ApiClient& api) {
    const network::HttpQuery history{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("12")}};
    const network::HttpQuery notices{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("20")}};
    QCoro::Task<QJsonObject> shop = api.get(QStringLiteral("/shop/me"));
    QCoro::Task<QJsonValue> devices = api.getObjectOrList(QStringLiteral("/auth/devices"));
    QCoro::Task<QJsonValue> favorites = api.getObjectOrList(QStringLiteral("/favorites"));
    QCoro::Task<QJsonValue> payments = api.getObjectOrList(QStringLiteral("/payments/history"));
    QCoro::Task<QJsonObject> historyPage = api.get(QStringLiteral("/history"), history);
    QCoro::Task<QJsonObject> noticePage = api.get(QStringLiteral("/notifications"), notices);
    co_await shop;
    co_await devices;
    co_await favorites;
    co_await payments;
    co_await historyPage;
    co_await noticePage;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QGuiApplication, whose construction already needs a display.
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    // A value set by the caller wins over the built-in path.
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    auth::SignedIn signedIn;
    signedIn.user.id = QString::fromLatin1(test::DevServer::vipUserId);
    // Declared after app, so the view it holds is destroyed before the application object.
    auto standIn = std::make_unique<bench::StandInView>(std::vector<ProviderOverride>{
        auth::authRepositoryProvider.overrideWith([](Ref& ref) {
            return std::make_unique<auth::AuthRepository>(*ref.watch(network::apiClientProvider), test::testDeviceIdentity(),
                                                          SystemTimerFactory::instance());
        }),
        auth::signedInProvider.overrideWithValue(std::optional<auth::SignedIn>(signedIn))});
    if (!standIn->ok()) return 1;
    standIn->stand.signIn(QString::fromLatin1(test::DevServer::vipUserId));
    // Comes before show, because the Watch items in kPanes refer to their providers by name.
    account::registerAccountQmlProviders();
    // At 1280 wide the Flow fits the 320 card and the first 900 pane in one row (320 + 16 + 900 =
    // 1236). Two panes would need 1816, so each further pane takes a row of its own.
    QObject* root = standIn->show(kPanes, QSize(1280, 2400));
    if (!root) return 1;
    QQuickView& view = standIn->view;
    const auto ready = [root] { return root->property("ready").toBool(); };
    // Keeps building the items and the first load out of the timed runs.
    bench::untilPainted(view, ready);

    const double paintedMs = bench::medianMs(kRuns, [&] {
        // Runs as a direct call, since root lives in this thread, so all six reloads have been
        // asked for before the wait begins.
        QMetaObject::invokeMethod(root, "reload");
        bench::untilPainted(view, ready);
    });
    const double bareMs = bench::medianMs(kRuns, [&] { test::waitForTask(bareRequests(standIn->stand.api)); });
    std::printf("The account page's six previews against the stand-in, 1280 x 2400, median of %d runs (ms)\n", kRuns);
    std::printf("  asked for → every pane filled and painted          %8.2f ms\n", paintedMs);
    std::printf("  the six requests at once, bare API client (reference) %5.2f ms\n", bareMs);
    return 0;
}
