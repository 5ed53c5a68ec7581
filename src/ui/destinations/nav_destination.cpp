/*
 * Builds the fixed destination lists for phone and TV and offers each in two forms: a C++ list by
 * reference and a QVariantList for QML. Both forms come from the same static list, so they cannot
 * differ. The order of the entries is the order callers receive.
 */
#include "ui/destinations/nav_destination.h"

#include "ui/icons/kx_icons.h"

namespace tavirelo::ui {
namespace {

// Takes the icon by name and stores its SVG text. The id and icon name are read as Latin-1, so
// text beyond that belongs in the label or tooltip; badge and badgeStyle keep their defaults.
KxNavDestination destination(const char* id, const QString& label, const char* icon, const QString& tooltip = {}) {
    KxNavDestination d;
    d.id = QString::fromLatin1(id);
    d.label = label;
    d.icon = kxIconSvg(QString::fromLatin1(icon));
    d.tooltip = tooltip;
    return d;
}

QVariantList toVariants(const QList<KxNavDestination>& destinations) {
    QVariantList list;
    list.reserve(destinations.size());
    for (const KxNavDestination& d : destinations) list.append(QVariant::fromValue(d));
    return list;
}

}  // namespace

const QList<KxNavDestination>& KxNavDestinations::phone() {
    static const QList<KxNavDestination> list = {
        destination("home", QStringLiteral("Trang chủ"), "home"),
        destination("search", QStringLiteral("Tìm kiếm"), "search"),
        destination("downloads", QStringLiteral("Đã tải"), "download"),
        destination("account", QStringLiteral("Tài khoản"), "user"),
    };
    return list;
}

const QList<KxNavDestination>& KxNavDestinations::tv() {
    // The entry "freeHd" has a tooltip, so its accessibleLabel() gives that longer text, while
    // "home" falls back to its label.
    static const QList<KxNavDestination> list = {
        destination("search", QStringLiteral("Tìm"), "search"),
        destination("home", QStringLiteral("Trang chủ"), "home"),
        destination("genres", QStringLiteral("Thể loại"), "grid"),
        destination("schedule", QStringLiteral("Lịch chiếu"), "calendar"),
        destination("freeHd", QStringLiteral("Hoạt hình"), "kxScreen", QStringLiteral("Hoạt hình Full HD, miễn phí")),
        destination("treasure", QStringLiteral("Zu Rad Eva"), "gem"),
        destination("stories", QStringLiteral("Đọc truyện"), "book"),
        destination("favorites", QStringLiteral("Yêu thích"), "heart"),
        destination("account", QStringLiteral("Tài khoản"), "user"),
    };
    return list;
}

QVariantList KxNavDestinations::phoneForQml() const {
    return toVariants(phone());
}

QVariantList KxNavDestinations::tvForQml() const {
    return toVariants(tv());
}

}  // namespace tavirelo::ui
