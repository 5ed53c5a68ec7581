/*
 * Follows the pending take-over request and turns its outcome into either a closed page or an
 * error to show. A request from the provider lands in request_; takeOver() copies it into a
 * detached coroutine, which awaits the request's action and passes the result to handle(). busy_
 * spans that wait and blocks a second take-over as well as leave(). After the wait nothing is
 * touched unless the model still lives and its page is still on top.
 */
#include "features/player/other_device_screen_model.h"

#include "features/player/other_device_text.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"
#include "toolkit/router/router.h"

#include <QtCore/QDebug>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

const QString kRepeatedRefusal = u"Máy kia vừa phát lại. Bấm \"Dừng máy kia và xem ở đây\" lần nữa."_s;
const QString kTakeOverBroke = u"Không dừng được máy kia. Thử lại hoặc quay lại."_s;

// A result that ends the wait on this page.
bool closesPage(const PlayStartResult& result) {
    // The alternatives left out must be ones handle() reads itself: it takes anything but a
    // refusal for PlayStartFailed, and std::get throws on another type.
    return std::holds_alternative<PlayStartOk>(result) || std::holds_alternative<PlayStartVipRequired>(result) ||
           std::holds_alternative<PlayStartCancelled>(result);
}

}  // namespace

OtherDeviceScreenModel::OtherDeviceScreenModel(QObject* parent) : QObject(parent) {}

OtherDeviceScreenModel::~OtherDeviceScreenModel() = default;

QObject* OtherDeviceScreenModel::router() const { return router_.data(); }

void OtherDeviceScreenModel::setRouter(QObject* router) {
    auto* typed = qobject_cast<router::Router*>(router);
    if (typed == router_) return;
    router_ = typed;
    emit routerChanged();
}

QVariant OtherDeviceScreenModel::device() const {
    // A variant holding nullptr reaches QML as null; an empty QVariant would arrive as undefined.
    if (!request_) return QVariant::fromValue(nullptr);
    return otherDeviceToMap(shownDevice_.value_or(request_->device));
}

QString OtherDeviceScreenModel::message() const {
    if (shownMessage_) return *shownMessage_;
    return request_ ? request_->message.value_or(QString()) : QString();
}

void OtherDeviceScreenModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "other-device: giao diện chưa được gắn với phạm vi provider";
}

void OtherDeviceScreenModel::attach(ProviderScope& scope) {
    subscription_ = scope.listen(
        pendingOtherDeviceProvider,
        [this](const std::optional<OtherDeviceRequest>& request) {
            request_ = request;
            emit changed();
        },
        true);
}

void OtherDeviceScreenModel::takeOver() {
    if (busy_ || !request_ || !request_->takeOver) return;
    busy_ = true;
    error_.clear();
    emit changed();
    // Remembers which page started this, since the viewer may navigate during the wait: begun on
    // key 7 with key 8 on top at the end, the result is dropped.
    const int pageKey = router_ && !router_->pages().isEmpty() ? router_->pages().constLast().key : 0;
    runDetached(runTakeOver(*request_, pageKey));
}

// Takes the request by value, so the action being awaited outlives a change of request_ meanwhile.
QCoro::Task<> OtherDeviceScreenModel::runTakeOver(OtherDeviceRequest request, int pageKey) {
    const AliveToken alive = life_.ticket();
    std::optional<PlayStartResult> result;
    try {
        result = co_await request.takeOver();
    } catch (...) {
        qWarning().noquote() << "other-device: take-over failed:" << describeError(std::current_exception());
    }
    // The token comes first: once the model is gone, isTopPage() would read a dead object.
    if (!alive || !isTopPage(pageKey)) co_return;
    if (result) {
        handle(*result);
        co_return;
    }
    busy_ = false;
    error_ = kTakeOverBroke;
    emit changed();
}

void OtherDeviceScreenModel::handle(const PlayStartResult& result) {
    if (closesPage(result)) {
        // router_ is set here, as isTopPage() has just checked it. busy_ stays true, so leave()
        // cannot pop a second page.
        router_->pop(otherDeviceResultVariant(result));
        return;
    }
    busy_ = false;
    if (const auto* refused = std::get_if<PlayStartTooManyStreams>(&result)) {
        shownDevice_ = refused->otherDevice;
        shownMessage_ = refused->message;
        error_ = kRepeatedRefusal;
    } else {
        error_ = takeOverErrorText(std::get<PlayStartFailed>(result));
    }
    emit changed();
}

bool OtherDeviceScreenModel::isTopPage(int pageKey) const {
    return router_ && !router_->pages().isEmpty() && router_->pages().constLast().key == pageKey;
}

void OtherDeviceScreenModel::leave() {
    if (busy_ || !router_) return;
    if (router_->canPop()) router_->pop();
    else router_->go(u"/"_s);
}

}  // namespace tavirelo::player
