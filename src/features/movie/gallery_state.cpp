/*
 * Keeps an image gallery in step with a title record and holds what the viewer does to each image.
 * Nothing loads until attach() supplies a scope; from then on follow() listens to the record of
 * the current alias, and take() builds the image list when a value first arrives. Turns, flips and
 * zoom live in two hashes keyed by image index, so they mean something only for the list they were
 * made on and are cleared when the alias changes. The zoom scale and its label depend on the
 * current index too, so moving to another image also emits transformsChanged. Saving is a
 * coroutine that may outlive the object and checks for that before touching it again.
 */
#include "features/movie/gallery_state.h"

#include "core/network/api_exception.h"
#include "data/catalog/catalog_providers.h"
#include "features/movie/gallery_saver.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/routes.h"
#include "ui/dialogs/snack_bar.h"

#include <QtCore/QDebug>

namespace tavirelo::movie {

using namespace Qt::StringLiterals;

namespace {

// The zoom pill shows from a little above 1, so that a gesture's rounding does not bring it up.
constexpr double kPillFromScale = 1.02;

// A failed save leaves the switch and shares the closing message with values outside the enum.
QString saveMessage(GallerySaveStatus status) {
    switch (status) {
        case GallerySaveStatus::saved: return u"Đã lưu ảnh"_s;
        case GallerySaveStatus::cancelled: return u"Đã hủy lưu ảnh"_s;
        case GallerySaveStatus::failed: break;
        case GallerySaveStatus::unsupported: return u"Thiết bị này chưa hỗ trợ lưu ảnh."_s;
    }
    return u"Không lưu được ảnh. Vui lòng thử lại."_s;
}

}  // namespace

// An exception that is not an ApiException counts as a non-network failure with an empty detail,
// so the view still gets all three keys.
QVariantMap galleryFailureView(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    const bool network = api && api->isNetwork();
    return {{u"network"_s, network},
            {u"title"_s, network ? u"Không có kết nối mạng"_s : u"Không tải được dữ liệu"_s},
            {u"detail"_s, api ? api->message() : QString()}};
}

// The first scope wins: if one was attached by hand, the later call from componentComplete()
// changes nothing.
void MovieGalleryState::attach(ProviderScope& scope) {
    if (scope_) return;
    scope_ = &scope;
    follow();
}

// QML has set the initial properties by now, so follow() starts with the alias the view gave.
void MovieGalleryState::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "gallery: giao diện chưa được gắn với phạm vi provider";
}

// Before a scope is attached the alias is only stored; attach() then starts following it.
void MovieGalleryState::setAlias(const QString& alias) {
    if (alias == alias_) return;
    alias_ = alias;
    if (scope_) follow();
    emit changed();
}

// This does not move the current image. The value is read through startIndex() when take() builds
// the image list.
void MovieGalleryState::setRequestedIndex(int index) {
    if (index == requestedIndex_) return;
    requestedIndex_ = index;
    emit changed();
}

void MovieGalleryState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit changed();
}

// An object of another type casts to null and is stored as no router, which makes close() do
// nothing.
void MovieGalleryState::setRouter(QObject* router) {
    auto* typed = qobject_cast<router::Router*>(router);
    if (typed == router_) return;
    router_ = typed;
    emit changed();
}

// Clears everything tied to the former title before listening, so that a record delivered during
// listen() is not wiped afterwards. Putting record_ back to loading is also what lets take() treat
// the next value as the first one.
void MovieGalleryState::follow() {
    record_ = AsyncValue<MovieDetail>::loading();
    images_.clear();
    transforms_.clear();
    scales_.clear();
    emit itemsChanged();
    emit transformsChanged();
    recordListener_ = scope_->listen(
        movieDetailProvider(alias_), [this](const AsyncValue<MovieDetail>& record) { take(record); }, true);
}

void MovieGalleryState::take(const AsyncValue<MovieDetail>& record) {
    // Must be worked out before record_ is overwritten, since it compares the old record with the
    // new one.
    const bool first = !record_.hasValue() && record.hasValue();
    record_ = record;
    // The images of the record first shown stay while the gallery is open: a reload keeps the turns.
    if (first) {
        // The list comes before startIndex(), which clamps to count(); against the still empty
        // list the requested index would have no range to fit.
        images_ = buildDetailImages(record.value());
        currentIndex_ = startIndex();
        emit itemsChanged();
        emit currentIndexChanged();
        emit transformsChanged();
    }
    emit changed();
}

QString MovieGalleryState::status() const {
    return record_.when([this](const MovieDetail&) { return images_.isEmpty() ? u"empty"_s : u"ready"_s; },
                        [](const std::exception_ptr&, const QString&) { return u"error"_s; },
                        [] { return u"loading"_s; });
}

QVariant MovieGalleryState::failure() const {
    // A null pointer in the variant reaches QML as null, where an invalid QVariant would be
    // undefined.
    if (status() != u"error"_s) return QVariant::fromValue(nullptr);
    return galleryFailureView(record_.error());
}

QString MovieGalleryState::title() const { return record_.hasValue() ? record_.value().card.title : QString(); }

// The kind is the part of the enum text after its first dot, so a text like "a.poster" gives
// "poster".
QVariantList MovieGalleryState::items() const {
    QVariantList list;
    for (const DetailImage& image : images_)
        list.append(QVariantMap{{u"url"_s, image.url}, {u"kind"_s, enumText(image.kind).section(u'.', 1)}});
    return list;
}

// The scale and its label are read through the current index, hence the second signal although no
// transform changed.
void MovieGalleryState::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex_) return;
    currentIndex_ = index;
    emit currentIndexChanged();
    emit transformsChanged();
}

// The comparison is strict: 1.02 itself gives an empty label, 1.3 gives a text.
QString MovieGalleryState::scaleLabel() const {
    const double scale = currentScale();
    return scale > kPillFromScale ? formatGalleryScale(scale) : QString();
}

// Gives one entry for each image, with defaults where the hashes hold nothing, so a view can index
// it by image without checking.
QVariantList MovieGalleryState::looks() const {
    QVariantList list;
    for (int index = 0; index < count(); ++index) {
        const GalleryTransform transform = transforms_.value(index);
        list.append(QVariantMap{{u"quarterTurns"_s, transform.quarterTurns},
                                {u"flipH"_s, transform.flipH},
                                {u"flipV"_s, transform.flipV},
                                {u"scale"_s, scaleAt(index)}});
    }
    return list;
}

double MovieGalleryState::scaleAt(int index) const { return scales_.value(index, kGalleryMinScale); }

// Clamps before comparing: with a range of 1..5, a gesture to 7 is kept as 5, and a further one to
// 8 then changes nothing and emits nothing.
void MovieGalleryState::setScaleAt(int index, double scale) {
    if (index < 0 || index >= count()) return;
    const double kept = std::clamp(scale, kGalleryMinScale, kGalleryMaxScale);
    if (kept == scaleAt(index)) return;
    scales_.insert(index, kept);
    emit transformsChanged();
}

// Each step returns a new transform, which replaces the stored one; an image never turned starts
// from the default value.
void MovieGalleryState::transformCurrent(GalleryTransform (GalleryTransform::*step)() const) {
    if (count() == 0) return;
    transforms_.insert(currentIndex_, (transforms_.value(currentIndex_).*step)());
    emit transformsChanged();
}

void MovieGalleryState::rotateLeft() { transformCurrent(&GalleryTransform::rotateLeft); }
void MovieGalleryState::rotateRight() { transformCurrent(&GalleryTransform::rotateRight); }
void MovieGalleryState::flipHorizontal() { transformCurrent(&GalleryTransform::toggleFlipH); }
void MovieGalleryState::flipVertical() { transformCurrent(&GalleryTransform::toggleFlipV); }

// Going through setScaleAt() gives the buttons the same clamping and signal as a gesture, and
// makes them do nothing while there are no images.
void MovieGalleryState::zoomIn() { setScaleAt(currentIndex_, stepGalleryScale(GalleryZoom::in, currentScale())); }
void MovieGalleryState::zoomOut() { setScaleAt(currentIndex_, stepGalleryScale(GalleryZoom::out, currentScale())); }

void MovieGalleryState::reset() {
    transforms_.remove(currentIndex_);
    scales_.remove(currentIndex_);
    emit transformsChanged();
}

// The address and file name are fixed here, so moving to another image during the save does not
// change what is saved.
void MovieGalleryState::save() {
    if (saving_ || !scope_ || count() == 0) return;
    const QString url = images_.at(currentIndex_).url;
    runDetached(saveImage(url, galleryFileName(alias_, currentIndex_, url)));
}

// The strings are taken by value because the coroutine keeps them across the wait. A QCoro task
// starts at once, so saving_ is already set when save() returns and a second call is turned away.
QCoro::Task<> MovieGalleryState::saveImage(QString url, QString name) {
    saving_ = true;
    emit savingChanged();
    // Taken before the wait; afterwards it is the only way to tell whether this object still
    // exists, so no member may be read ahead of the check.
    const AliveToken alive = life_.alive();
    GalleryImageSaver* saver = scope_->read(galleryImageSaverProvider);
    const GallerySaveResult result = co_await saver->save(url, name);
    if (!alive) co_return;
    saving_ = false;
    emit savingChanged();
    ui::showSnackBar(view_, saveMessage(result.status));
}

// Leaves images, turns and zoom alone; the new record arrives through the listener set up in
// follow().
void MovieGalleryState::retry() {
    if (scope_) scope_->invalidate(movieDetailProvider(alias_));
}

void MovieGalleryState::close() {
    if (!router_) return;
    if (router_->canPop()) router_->pop();
    else router_->go(Routes::movie(alias_));
}

}  // namespace tavirelo::movie
