#pragma once

// The destinations of the navigation frames (phone bottom bar, TV side menu; the desktop sidebar's
// list belongs to the app shell): a nav id, a label, an icon and an optional badge and tooltip.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::ui {

namespace KxNavBadgeStyle {
Q_NAMESPACE
QML_NAMED_ELEMENT(KxNavBadgeStyle)
enum Value {
    Count,  // plain muted text, such as a number
    Free,   // a green pill
};
Q_ENUM_NS(Value)
}  // namespace KxNavBadgeStyle

struct KxNavDestination {
    Q_GADGET
    QML_VALUE_TYPE(kxNavDestination)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(tavirelo::ui::KxNavBadgeStyle::Value badgeStyle MEMBER badgeStyle CONSTANT)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel CONSTANT)

public:
    QString id;       // the nav id, for example "home"
    QString label;    // the visible label
    QString icon;     // SVG text of one of the icons; empty when the frame shows none
    QString badge;    // shown beside the label in the desktop sidebar when not empty
    KxNavBadgeStyle::Value badgeStyle = KxNavBadgeStyle::Count;
    QString tooltip;  // empty: the label serves

    // What assistive technology and the focus ring's tooltip announce.
    QString accessibleLabel() const { return tooltip.isEmpty() ? label : tooltip; }

    friend bool operator==(const KxNavDestination&, const KxNavDestination&) = default;
};

// The two fixed lists, each built once on first use.
class KxNavDestinations : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KxNavDestinations)
    QML_SINGLETON
    Q_PROPERTY(QVariantList phone READ phoneForQml CONSTANT)
    Q_PROPERTY(QVariantList tv READ tvForQml CONSTANT)

public:
    using QObject::QObject;

    static const QList<KxNavDestination>& phone();
    static const QList<KxNavDestination>& tv();

private:
    QVariantList phoneForQml() const;
    QVariantList tvForQml() const;
};

}  // namespace tavirelo::ui
