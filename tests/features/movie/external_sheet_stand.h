// The external-player sheet over the local stand-in: the app's providers bound to a signed-in client, a
// downloader trusting the test CA, a temporary download folder and a virtual clock, and the sheet's body shown
// for the stand-in's first episode.
#pragma once

#include "core/external/external_providers.h"
#include "core/network/api_providers.h"
#include "snippet_view.h"
#include "stand_in_api.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"
#include "visible_item.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>

namespace tavirelo::test {

// Holds a server, a client, a clock and a downloader together, and shows the sheet's QML with its
// providers bound to them. The constructor signs in and looks up an episode id, which open() then
// writes into the QML. The lookups shown(), model() and text() go through the view, so they need
// open() first.
struct ExternalSheetStand {
    StandInApi stand;
    VirtualClock clock;
    // Takes the server's TLS configuration and the clock, so both must stay declared above it.
    external::PlainDownloader downloader{stand.server.sslConfiguration(), clock};
    QTemporaryDir folder;
    QString episodeId;
    // Declared last and so destroyed first: the overrides hold plain pointers to the client, the
    // downloader and the clock above.
    std::unique_ptr<SnippetView> view;

    ExternalSheetStand() {
        if (!stand.server.isRunning()) throw std::runtime_error(stand.server.errorString().toStdString());
        stand.signIn(QString::fromLatin1(DevServer::vipUserId));
        QNetworkAccessManager net;
        // Takes the first popular title's alias from the home answer, then the first episode's id
        // from that title's own answer.
        const QJsonArray popular = sendAndWait(net, stand.server.request(QStringLiteral("/api/v1/home"))).json()[u"popular"].toArray();
        episodeId = sendAndWait(net, stand.server.request(QStringLiteral("/api/v1/movies/") + popular.first()[u"alias"].toString()))
                        .json()[u"episodes"][0][u"id"]
                        .toString();
    }

    // The stand-in's answers: the link's mode and the preparation states (see the stand-in's external area).
    void setMode(const QString& mode, const QJsonArray& states = {}) {
        // States left out are still sent, as an empty array.
        stand.server.admin("POST", QStringLiteral("/__admin/external"), {{"mode", mode}, {"states", states}});
    }
    // For an episode id "abc" this gives "/remux/abc.mkv".
    QString remuxPath() const { return QStringLiteral("/remux/") + episodeId + QStringLiteral(".mkv"); }

    void open(QSizeF size = {560, 760}) {
        const QByteArray qml = QStringLiteral(R"(
import QtQuick
import Tavirelo
Rectangle {
    color: KxTheme.background
    ExternalPlayerSheetContent {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        episodeId: "%1"
        headingText: "Đấu Phá Thương Khung · Tập 1"
        fileTitle: "Đấu Phá Thương Khung - Tập 1"
    }
}
)").arg(episodeId).toUtf8();
        const QString dir = folder.filePath(QStringLiteral("TAVIRELO"));
        // A second call builds the new view before the old one is destroyed; both share the same
        // client, clock and folder.
        view = std::make_unique<SnippetView>(
            qml, SnippetOptions{.size = size,
                                .overrides = std::vector<ProviderOverride>{
                                    network::apiClientProvider.overrideWithValue(&stand.api),
                                    external::plainDownloaderProvider.overrideWithValue(&downloader),
                                    external::plainDirectoryProvider.overrideWithValue(std::function<QString()>([dir] { return dir; })),
                                    clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                                    timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock))},
                                .rootFillsWindow = true});
    }
    QQuickItem* shown(const QString& name) const { return findVisibleItem(view->root(), name); }
    // Found by object name whether visible or not, unlike shown(); the sheet must exist in the
    // view.
    QObject* model() const { return view->root()->findChild<QObject*>(QStringLiteral("external-player-sheet"))->property("model").value<QObject*>(); }
    QString text(const QString& name) const {
        QQuickItem* item = shown(name);
        // An item not shown and an item with no text both give an empty string; use shown() to
        // tell them apart.
        return item ? item->property("text").toString() : QString();
    }
};

}  // namespace tavirelo::test
