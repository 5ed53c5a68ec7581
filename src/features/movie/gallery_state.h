#pragma once

// The state behind a title's image gallery ("/phim/:alias/anh?i=N"): it follows the title record, gives the
// gallery's images, and keeps the viewer's current image and, per image, its turn and flips and its zoom
// scale for as long as the gallery is open. The desktop, phone and TV views share it.
//
//     MovieGalleryState { id: gallery; alias: root.titleAlias; requestedIndex: root.index; view: root; router: root.router }
//     Image { rotation: gallery.looks[index].quarterTurns * 90 }
//     gallery.rotateRight(); gallery.zoomIn(); gallery.save()

#include "features/movie/gallery_rules.h"
#include "features/movie/title_rules.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/router/router.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::movie {

// What the gallery's error state says of a record that failed: { network, title, detail }.
QVariantMap galleryFailureView(const std::exception_ptr& error);

class MovieGalleryState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString alias READ alias WRITE setAlias NOTIFY changed)
    // The index the route asked for, kept in range once the images are known.
    Q_PROPERTY(int requestedIndex READ requestedIndex WRITE setRequestedIndex NOTIFY changed)
    // Snack bars show over the view's window; the router closes the gallery.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY changed)
    // "loading", "error", "empty" (a title without images) or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // galleryFailureView of the failure while the status is "error", else null.
    Q_PROPERTY(QVariant failure READ failure NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // [{ url, kind: "poster" | "banner" | "other" }]
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    // Per image: { quarterTurns, flipH, flipV, scale }; neutral and 1 for one never changed or reset.
    Q_PROPERTY(QVariantList looks READ looks NOTIFY transformsChanged)
    // The current image's zoom scale, and its label ("1.3x") while it is above 1.02, else "".
    Q_PROPERTY(double currentScale READ currentScale NOTIFY transformsChanged)
    Q_PROPERTY(QString scaleLabel READ scaleLabel NOTIFY transformsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    using QObject::QObject;

    // Starts with this scope instead of the view's (tests without a view).
    void attach(ProviderScope& scope);
    void classBegin() override {}
    void componentComplete() override;

    QString alias() const { return alias_; }
    void setAlias(const QString& alias);
    int requestedIndex() const { return requestedIndex_; }
    void setRequestedIndex(int index);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QObject* router() const { return router_; }
    void setRouter(QObject* router);
    QString status() const;
    QVariant failure() const;
    QString title() const;
    QVariantList items() const;
    int count() const { return int(images_.size()); }
    // The image the gallery opens at: the requested one, kept in range.
    int startIndex() const { return clampGalleryIndex(requestedIndex_, count()); }
    int currentIndex() const { return currentIndex_; }
    // Ignored outside the images.
    void setCurrentIndex(int index);
    double currentScale() const { return scaleAt(currentIndex_); }
    QString scaleLabel() const;
    bool saving() const { return saving_; }

    QVariantList looks() const;
    double scaleAt(int index) const;
    // A scale the zoom view reached by a gesture, kept within 1..5.
    Q_INVOKABLE void setScaleAt(int index, double scale);
    Q_INVOKABLE int clampIndex(int index) const { return clampGalleryIndex(index, count()); }

    // All act on the current image.
    Q_INVOKABLE void rotateLeft();
    Q_INVOKABLE void rotateRight();
    Q_INVOKABLE void flipHorizontal();
    Q_INVOKABLE void flipVertical();
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    // Back to scale 1 without a turn or flip.
    Q_INVOKABLE void reset();
    // Saves the current image where the user chooses, then says how it went; nothing while a save runs.
    Q_INVOKABLE void save();
    // Loads the title record again.
    Q_INVOKABLE void retry();
    // Back where the gallery came from, or to the title page when it was opened directly.
    Q_INVOKABLE void close();

signals:
    void changed();
    void itemsChanged();
    void currentIndexChanged();
    void transformsChanged();
    void savingChanged();

private:
    void follow();
    void take(const AsyncValue<MovieDetail>& record);
    void transformCurrent(GalleryTransform (GalleryTransform::*step)() const);
    QCoro::Task<> saveImage(QString url, QString name);

    ProviderScope* scope_ = nullptr;
    QString alias_;
    int requestedIndex_ = 0;
    QPointer<QQuickItem> view_;
    QPointer<router::Router> router_;

    AsyncValue<MovieDetail> record_ = AsyncValue<MovieDetail>::loading();
    QList<DetailImage> images_;
    int currentIndex_ = 0;
    QHash<int, GalleryTransform> transforms_;
    QHash<int, double> scales_;
    bool saving_ = false;

    ProviderSubscription recordListener_;
    LifeGuard life_;
};

}  // namespace tavirelo::movie
