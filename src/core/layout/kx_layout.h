#pragma once

// QML's view of the current layout, attached to any item:
//
//     Loader { sourceComponent: KxLayout.layout === "desktop" ? wide : narrow }
//
// It follows deviceKindProvider and isTabletProvider in the scope of the item's engine and the width of
// the item's window, as a view that watches them would. Without a scope (or when the device kind cannot
// be read, which is logged) the desktop width rule alone decides.

#include "core/layout/app_layout.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace tavirelo::layout {

class KxLayoutAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString layout READ layoutText NOTIFY changed)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY changed)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY changed)
    Q_PROPERTY(bool isTv READ isTv NOTIFY changed)
    Q_PROPERTY(bool tvDevice READ tvDevice NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)

public:
    explicit KxLayoutAttached(QObject* item);

    AppLayout layout() const;
    QString layoutText() const { return layoutName(layout()); }
    bool isPhone() const { return layout() == AppLayout::phone; }
    bool isDesktop() const { return layout() == AppLayout::desktop; }
    bool isTv() const { return layout() == AppLayout::tv; }
    // The device kind is tv (whatever the forced layout): what the TV design scale and focus guard follow.
    bool tvDevice() const { return kind_ == DeviceKind::tv; }
    double width() const { return width_; }

signals:
    void changed();

private:
    void follow();
    void followWindow(QQuickWindow* window);
    void setWidth(double width);

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection windowWidth_;
    ProviderSubscription kindSubscription_;
    ProviderSubscription tabletSubscription_;
    std::optional<DeviceKind> kind_;
    bool tablet_ = false;
    double width_ = 0;
};

class KxLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("KxLayout chỉ dùng như thuộc tính gắn kèm")
    QML_ATTACHED(KxLayoutAttached)

public:
    static KxLayoutAttached* qmlAttachedProperties(QObject* object) { return new KxLayoutAttached(object); }
};

}  // namespace tavirelo::layout
