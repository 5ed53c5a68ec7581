/*
 * Prepares a QML engine and the application for the kit's look. The style is chosen first, then
 * the icon provider and the network are added to the engine, and last a small QML component is
 * loaded to copy the theme's colours into the application palette. The style and the palette
 * belong to the whole process, the provider to the one engine.
 */
#include "ui/ui_kit.h"

#include "ui/icons/kx_icon_image_provider.h"
#include "ui/images/network_images.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuickControls2/QQuickStyle>

#include <memory>

namespace tavirelo::ui {
namespace {

// The palette roles in the theme's tokens, read from the KxTheme singleton so the colours live in one place.
void applyThemePalette(QQmlEngine* engine) {
    QQmlComponent reader(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavirelo/KxThemePaletteSource.qml")));
    // `theme` is borrowed through this object, so the holder stays alive until the palette is
    // filled. A failed load leaves it null, and the application then keeps the palette it had.
    const std::unique_ptr<QObject> holder(reader.create());
    const QObject* theme = holder ? holder->property("theme").value<QObject*>() : nullptr;
    if (!theme) {
        qWarning().noquote() << "ui: không đọc được bảng màu:" << reader.errorString();
        return;
    }
    auto token = [theme](const char* name) { return theme->property(name).value<QColor>(); };
    QPalette palette;
    const QColor text = token("textPrimary");
    palette.setColor(QPalette::Window, token("background"));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, token("surface"));
    palette.setColor(QPalette::AlternateBase, token("surfaceLow"));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, token("surfaceHigh"));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::Highlight, token("selection"));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, token("gold"));
    palette.setColor(QPalette::LinkVisited, token("gold"));
    palette.setColor(QPalette::ToolTipBase, token("border"));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, token("textFaint"));
    palette.setColor(QPalette::Light, token("borderStrong"));
    palette.setColor(QPalette::Midlight, token("border"));
    palette.setColor(QPalette::Mid, token("borderSoft"));
    palette.setColor(QPalette::Dark, token("surfaceLow"));
    palette.setColor(QPalette::Shadow, Qt::black);
    // setColor() without a group writes the Disabled group as well, so these three overrides have
    // to follow the calls above.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, token("textFaint"));
    }
    QGuiApplication::setPalette(palette);
}

}  // namespace

void installUiKit(QQmlEngine* engine) {
    const QString style = QStringLiteral("TavireloStyle");
    if (QQuickStyle::name() != style) QQuickStyle::setStyle(style);  // once a process; a later engine shares it
    // The engine takes ownership of the provider, hence the bare `new`.
    engine->addImageProvider(QString::fromLatin1(kIconProviderId), new KxIconImageProvider);
    installNetworkImages(engine);
    // This loads QML, so it comes after setStyle(), which has no effect once the controls are
    // loaded.
    applyThemePalette(engine);
}

}  // namespace tavirelo::ui
