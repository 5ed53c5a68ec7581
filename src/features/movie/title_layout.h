#pragma once

// Measures of the title page's layouts, for QML as the TitleLayout singleton:
//
//     width: TitleLayout.desktopInlinePlayerWidth(root.width - 64, root.height)
//     text: TitleLayout.vipUpsellText("Cần VIP để xem và tải phim · Mua VIP trong app sắp mở")

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::movie {

// The width of the desktop page's inline player: the smallest of availableWidth − 64, 1200 and the width
// whose 16:9 height is 60 % of availableHeight, never below 0. A negative, infinite or NaN height is
// unbounded: it caps nothing.
double desktopInlinePlayerWidth(double availableWidth, double availableHeight);

class TitleLayout : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TitleLayout)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double desktopInlinePlayerWidth(double availableWidth, double availableHeight) const;
    // The text of a VIP prompt as this build shows it (another text where VIP cannot be bought in the app).
    Q_INVOKABLE QString vipUpsellText(const QString& text) const;
};

}  // namespace tavirelo::movie
