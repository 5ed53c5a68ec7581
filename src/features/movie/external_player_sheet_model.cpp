/*
 * Drives the sheet through detached coroutines that report back by way of the changed signal.
 * attach stores the scope, subscribes to the download controller and calls load; loadLink fetches
 * the link and, for HLS with a server copy, starts checkPrepared, which either marks the file
 * prepared or joins the polling through prepare. followPreparation then polls until a final state,
 * too many failures or the deadline. Download state is read from the controller by episodeId_ on
 * demand. After each co_await the LifeGuard token has to be checked before members are touched,
 * because close can run in between.
 */
#include "features/movie/external_player_sheet_model.h"

#include "core/external/external_providers.h"
#include "core/network/api_exception.h"
#include "features/downloads/plain_folder.h"
#include "platform/shell_open.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace tavirelo::movie {

using external::PlainDownloadStatus;

namespace {

constexpr std::chrono::seconds kPrepareDeadline{2700};
// Failures in a row, not in total: followPreparation returns its count to 0 whenever an unfinished
// status arrives.
constexpr int kFailedRequestsLimit = 5;

// Unfinished states that checkPrepared picks up and follows. With "loi" or "tat" the sheet stays
// idle until prepare is called.
bool isFollowedState(const QString& state) {
    return state == u"cho" || state == u"dang-ghep" || state == u"dang-tai-len";
}

// Any exception that is not an ApiException gets the general retry text; an API code without a
// text of its own shows the exception's message.
QString linkErrorText(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> api = network::ApiException::of(failure);
    if (!api) return QStringLiteral("Không lấy được link. Thử lại sau.");
    if (api->code() == u"VIP_REQUIRED") return QStringLiteral("Cần gói VIP để xem bằng player ngoài.");
    if (api->code() == u"NO_SOURCE") return QStringLiteral("Tập này chưa có file MKV để mở bằng player ngoài.");
    return api->message();
}

}  // namespace

ExternalPlayerSheetModel::ExternalPlayerSheetModel(QObject* parent) : QObject(parent) {}

void ExternalPlayerSheetModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "external-player: giao diện chưa được gắn với phạm vi provider";
}

void ExternalPlayerSheetModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    external::PlainDownloadController* downloads = scope.read(external::plainDownloadProvider);
    // The signal carries an episode id, so changes to other episodes' downloads do not refresh
    // this sheet. The connection is kept for close to cut.
    downloads_ = connect(downloads, &external::PlainDownloadController::stateChanged, this, [this](const QString& id) {
        if (id == episodeId_) emit changed();
    });
    load();
}

QString ExternalPlayerSheetModel::address() const {
    if (!link_) return {};
    if (prepared_ && link_->remuxUrl) return *link_->remuxUrl;
    return link_->url;
}

bool ExternalPlayerSheetModel::vlcSupported() const { return external::externalPlayerSupported(external::ExternalPlayer::vlc); }
bool ExternalPlayerSheetModel::potPlayerSupported() const {
    return external::externalPlayerSupported(external::ExternalPlayer::potPlayer);
}

void ExternalPlayerSheetModel::load() {
    if (!scope_ || life_.isDisposed()) return;
    runDetached(loadLink());
}

QCoro::Task<> ExternalPlayerSheetModel::loadLink() {
    // Taken before the request and tested after it, so that an answer whose ticket has lapsed
    // changes nothing.
    const AliveToken ticket = life_.next();
    loading_ = true;
    error_.reset();
    note_.reset();
    emit changed();
    external::ExternalLinkService* links = scope_->read(external::externalLinkServiceProvider);
    // The failure is stored instead of handled in the catch block, so the ticket is tested before
    // either outcome reaches the members.
    std::exception_ptr failure;
    std::optional<external::ExternalLink> link;
    try {
        link = co_await links->fetch(episodeId_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket) co_return;
    loading_ = false;
    if (failure) {
        error_ = linkErrorText(failure);
    } else {
        link_ = link;
        // link_ must be set first: preparationApplies reads it and also guarantees that remuxUrl
        // holds a value to dereference.
        if (preparationApplies()) runDetached(checkPrepared(*link_->remuxUrl));
    }
    emit changed();
}

// A quiet look at the server when the link arrives: a failed request shows no error and leaves the
// sheet as it was. The address is taken by value, so the coroutine's copy survives its suspension.
QCoro::Task<> ExternalPlayerSheetModel::checkPrepared(QString remuxUrl) {
    const AliveToken alive = life_.alive();
    std::optional<external::RemuxStatus> status;
    try {
        status = co_await scope_->read(external::plainDownloaderProvider)->remuxStatus(remuxUrl, false);
    } catch (...) {
    }
    if (!alive || !status) co_return;
    if (status->state == u"xong") {
        prepared_ = true;
        emit changed();
    } else if (isFollowedState(status->state)) {
        prepare();
    }
}

void ExternalPlayerSheetModel::prepare() {
    // A set remux_ means a preparation is already being followed, so a second call cannot start a
    // second polling loop.
    if (!scope_ || life_.isDisposed() || !link_ || !link_->remuxUrl || remux_) return;
    // Set before the first request goes out, which both blocks repeated calls and lets the sheet
    // show 0 percent at once.
    remux_ = external::RemuxStatus{QStringLiteral("cho"), 0};
    prepareError_.reset();
    emit changed();
    runDetached(followPreparation());
}

QCoro::Task<> ExternalPlayerSheetModel::followPreparation() {
    const AliveToken alive = life_.alive();
    const Clock& clock = *scope_->read(clockProvider);
    TimerFactory& timers = *scope_->read(timerFactoryProvider);
    const std::chrono::milliseconds interval = scope_->read(external::remuxPollIntervalProvider);
    external::PlainDownloader* downloader = scope_->read(external::plainDownloaderProvider);
    const QString remuxUrl = *link_->remuxUrl;
    // A monotonic clock keeps changes of the system time from moving the limit. 2700 s become
    // 2,700,000 ms here.
    const qint64 deadline = clock.monotonicMs() + std::chrono::milliseconds(kPrepareDeadline).count();
    int failures = 0;
    // Shared ending of the loop: clearing remux_ lets prepare run again, and nullopt as the error
    // means success.
    const auto end = [this](std::optional<QString> error) {
        remux_.reset();
        prepareError_ = std::move(error);
        emit changed();
    };
    while (clock.monotonicMs() < deadline) {
        std::optional<external::RemuxStatus> status;
        try {
            status = co_await downloader->remuxStatus(remuxUrl, true);
        } catch (...) {
        }
        // Comes before the status is looked at, because every branch below changes members.
        if (!alive) co_return;
        if (!status) {
            // The fifth failure in a row gives up. Four failures, one unfinished status and
            // another failure leave the count at 1.
            if (++failures >= kFailedRequestsLimit) {
                end(QStringLiteral("Mất kết nối khi chuẩn bị file. Thử lại."));
                co_return;
            }
        } else if (status->state == u"xong") {
            // Set before end emits changed, so that whoever reads address on that signal already
            // gets the server's copy.
            prepared_ = true;
            end(std::nullopt);
            co_return;
        } else if (status->state == u"loi" || status->state == u"tat") {
            // "tat" has a fixed text, while "loi" prefers the server's message and falls back to a
            // general one.
            end(status->state == u"tat" ? QStringLiteral("Máy chủ chưa sẵn sàng chuẩn bị file. Thử lại sau.")
                                        : status->message.value_or(QStringLiteral("Không chuẩn bị được file. Thử lại sau.")));
            co_return;
        } else {
            remux_ = status;
            failures = 0;
            emit changed();
        }
        // The deadline is tested only after this pause, so a request begun just before it may
        // still finish and count.
        co_await sleep(timers, interval);
        if (!alive) co_return;
    }
    end(QStringLiteral("Chuẩn bị file quá lâu. Thử lại sau."));
}

void ExternalPlayerSheetModel::copy() {
    if (life_.isDisposed() || !link_) return;
    QGuiApplication::clipboard()->setText(address());
    note_ = QStringLiteral("Đã sao chép link (dùng được trong 6 giờ)");
    emit changed();
}

// Every name other than "potPlayer" opens VLC. The launcher's result, good or bad, ends up as the
// note.
void ExternalPlayerSheetModel::open(const QString& player) {
    if (!scope_ || life_.isDisposed() || !link_) return;
    const external::ExternalPlayer which =
        player == u"potPlayer" ? external::ExternalPlayer::potPlayer : external::ExternalPlayer::vlc;
    const external::ExternalOpenResult result = scope_->read(external::externalPlayerLauncherProvider)->open(which, address());
    note_ = external::externalOpenMessage(which, result);
    emit changed();
}

// Needs no loaded link. The controller does the work and keeps the state, so the download does not
// depend on this object's tokens.
void ExternalPlayerSheetModel::download() {
    if (!scope_ || life_.isDisposed()) return;
    runDetached(scope_->read(external::plainDownloadProvider)->start(fileTitle_, episodeId_));
}

void ExternalPlayerSheetModel::cancelDownload() {
    if (scope_) scope_->read(external::plainDownloadProvider)->cancel(episodeId_);
}

void ExternalPlayerSheetModel::reveal() {
    const QString path = downloadFilePath();
    if (!path.isEmpty()) platform::revealInFileManager(path.toStdString());
}

// Disposing the guard makes waiting coroutines stop at their next token check. A running download
// is not cancelled.
void ExternalPlayerSheetModel::close() {
    life_.dispose();
    disconnect(downloads_);
}

std::optional<external::PlainDownloadState> ExternalPlayerSheetModel::downloadState() const {
    if (!scope_) return std::nullopt;
    return scope_->read(external::plainDownloadProvider)->state(episodeId_);
}

QString ExternalPlayerSheetModel::downloadStatus() const {
    const auto state = downloadState();
    if (!state) return {};
    switch (state->status) {
    case PlainDownloadStatus::preparing: return QStringLiteral("preparing");
    case PlainDownloadStatus::downloading: return QStringLiteral("downloading");
    case PlainDownloadStatus::done: return QStringLiteral("done");
    case PlainDownloadStatus::failed: return QStringLiteral("failed");
    // Leaves the switch for the final return, which gives every path a value.
    case PlainDownloadStatus::cancelled: break;
    }
    return QStringLiteral("cancelled");
}

double ExternalPlayerSheetModel::downloadFraction() const {
    const auto state = downloadState();
    // Both the state and its fraction may be absent, and each case gives -1.
    return state && state->fraction() ? *state->fraction() : -1.0;
}

QString ExternalPlayerSheetModel::downloadHeading() const {
    const auto state = downloadState();
    if (!state || !state->isRunning()) return {};
    const std::optional<double> fraction = state->fraction();
    // Rounded down, so 0.426 gives "42%" and 0.999 gives "99%"; "100%" appears only at a full
    // fraction.
    const QString percent = fraction ? QString::number(int(std::floor(*fraction * 100))) + u'%' : QString();
    // While preparing, the state's message replaces the byte counts; trimmed drops the space left
    // when there is no percent.
    if (state->status == PlainDownloadStatus::preparing)
        return (state->message.value_or(QStringLiteral("Đang chuẩn bị tải…")) + u' ' + percent).trimmed();
    // HLS without a server copy is joined on this device, hence the other wording.
    const bool remuxing = link_ && link_->isHls() && !link_->remuxUrl;
    QString heading = remuxing ? QStringLiteral("Đang ghép MKV… ") : QStringLiteral("Đang tải… ");
    if (fraction) heading += percent + QStringLiteral(" · ");
    heading += external::plainBytesText(state->received);
    // A missing or zero total is left out, so the line ends after the received amount instead of
    // showing "/ 0".
    if (state->total && *state->total >= 1) heading += QStringLiteral(" / ") + external::plainBytesText(*state->total);
    return heading;
}

QString ExternalPlayerSheetModel::downloadFilePath() const {
    const auto state = downloadState();
    return state && state->filePath ? QDir::toNativeSeparators(*state->filePath) : QString();
}

QString ExternalPlayerSheetModel::downloadMessage() const {
    const auto state = downloadState();
    return state && state->message ? *state->message : QString();
}

QString ExternalPlayerSheetModel::downloadStartTitle() const {
    const QString status = downloadStatus();
    return status == u"failed" || status == u"cancelled" ? QStringLiteral("Tải lại file MKV")
                                                        : QStringLiteral("Tải file MKV về máy");
}

QString ExternalPlayerSheetModel::downloadStartSubtitle() const {
    const QString folderLine =
        QStringLiteral("Lưu vào thư mục ") + (scope_ ? downloads::plainFolderTextOf(*scope_) : downloads::plainFolderText({})) + u'.';
    // Must come before the plain HLS test below, which would match these links too and announce
    // ffmpeg for them.
    if (link_ && link_->isHls() && link_->remuxUrl)
        return QStringLiteral("Tập này cần chuẩn bị file trên máy chủ (vài phút, một lần), rồi tải về. ") + folderLine;
    if (link_ && link_->isHls()) return QStringLiteral("Tập chỉ có bản HLS: ghép thành MKV bằng ffmpeg (một bản hình cao nhất)");
    return folderLine;
}

}  // namespace tavirelo::movie
