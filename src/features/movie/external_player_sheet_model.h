#pragma once

// What the external-player sheet shows and does for one episode: its external link (copied, or opened in VLC
// or PotPlayer), the server's preparation of one Matroska file for an HLS episode (followed every 2 s for at
// most 2700 s while the sheet is open), and the episode's plain MKV download, whose state outlives the sheet.
//
//     ExternalPlayerSheetModel { id: model; episodeId: "…"; fileTitle: "Phim - Tập 1" }   // loads when complete
//     model.open("vlc")

#include "core/external/external_link.h"
#include "core/external/plain_download.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::movie {

class ExternalPlayerSheetModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString episodeId MEMBER episodeId_ NOTIFY changed)
    Q_PROPERTY(QString fileTitle MEMBER fileTitle_ NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString linkKind READ linkKind NOTIFY changed)
    Q_PROPERTY(bool hasRemuxUrl READ hasRemuxUrl NOTIFY changed)
    Q_PROPERTY(bool preparationApplies READ preparationApplies NOTIFY changed)
    Q_PROPERTY(bool prepared READ prepared NOTIFY changed)
    Q_PROPERTY(QString prepareError READ prepareError NOTIFY changed)
    Q_PROPERTY(QString remuxState READ remuxState NOTIFY changed)
    Q_PROPERTY(int remuxPercent READ remuxPercent NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(bool vlcSupported READ vlcSupported CONSTANT)
    Q_PROPERTY(bool potPlayerSupported READ potPlayerSupported CONSTANT)
    Q_PROPERTY(QString downloadStatus READ downloadStatus NOTIFY changed)
    Q_PROPERTY(QString downloadHeading READ downloadHeading NOTIFY changed)
    Q_PROPERTY(double downloadFraction READ downloadFraction NOTIFY changed)
    // The finished file, written with this system's separators; "" before.
    Q_PROPERTY(QString downloadFilePath READ downloadFilePath NOTIFY changed)
    Q_PROPERTY(QString downloadMessage READ downloadMessage NOTIFY changed)
    Q_PROPERTY(QString downloadStartTitle READ downloadStartTitle NOTIFY changed)
    Q_PROPERTY(QString downloadStartSubtitle READ downloadStartSubtitle NOTIFY changed)

public:
    explicit ExternalPlayerSheetModel(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    QString note() const { return note_.value_or(QString()); }
    QString linkKind() const { return link_ ? link_->kind : QString(); }
    bool hasRemuxUrl() const { return link_ && link_->remuxUrl; }
    // The link is HLS with a server copy.
    bool preparationApplies() const { return link_ && link_->isHls() && link_->remuxUrl; }
    bool prepared() const { return prepared_; }
    QString prepareError() const { return prepareError_.value_or(QString()); }
    // "" while no preparation is followed.
    QString remuxState() const { return remux_ ? remux_->state : QString(); }
    // -1 without a percent.
    int remuxPercent() const { return remux_ && remux_->percent ? *remux_->percent : -1; }
    // What copy and open hand out: the server's copy once prepared, else the stream.
    QString address() const;
    bool vlcSupported() const;
    bool potPlayerSupported() const;

    // "", "preparing", "downloading", "done", "failed" or "cancelled".
    QString downloadStatus() const;
    QString downloadHeading() const;
    // -1 when unknown.
    double downloadFraction() const;
    QString downloadFilePath() const;
    QString downloadMessage() const;
    QString downloadStartTitle() const;
    QString downloadStartSubtitle() const;

    void attach(ProviderScope& scope);

    Q_INVOKABLE void load();
    Q_INVOKABLE void prepare();
    Q_INVOKABLE void copy();
    // "vlc" or "potPlayer".
    Q_INVOKABLE void open(const QString& player);
    Q_INVOKABLE void download();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void reveal();
    // The sheet has closed: nothing is applied after this.
    Q_INVOKABLE void close();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QCoro::Task<> loadLink();
    QCoro::Task<> checkPrepared(QString remuxUrl);
    QCoro::Task<> followPreparation();
    std::optional<external::PlainDownloadState> downloadState() const;

    QPointer<ProviderScope> scope_;
    LifeGuard life_;
    QString episodeId_;
    QString fileTitle_;
    bool loading_ = true;
    std::optional<QString> error_;
    std::optional<QString> note_;
    std::optional<external::ExternalLink> link_;
    bool prepared_ = false;
    std::optional<QString> prepareError_;
    std::optional<external::RemuxStatus> remux_;
    QMetaObject::Connection downloads_;
};

}  // namespace tavirelo::movie
