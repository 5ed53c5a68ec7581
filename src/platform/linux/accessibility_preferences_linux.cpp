// Linux twin of the accessibility preferences: the GTK settings file of the user's desktop, whose
// "gtk-enable-animations" switch and font resolution ("gtk-xft-dpi", in 1/1024 dots per inch, 96 being
// normal) carry the same two choices.

#include "platform/accessibility_preferences.h"

#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace tavirelo::platform {
namespace {

constexpr double kNormalXftDpi = 96.0 * 1024.0;

}  // namespace

AccessibilityPreferences readAccessibilityPreferences() {
    AccessibilityPreferences preferences;
    const QString file = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                QStringLiteral("gtk-3.0/settings.ini"));
    if (file.isEmpty()) return preferences;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Settings"));
    const QString animations = settings.value(QStringLiteral("gtk-enable-animations")).toString().trimmed();
    preferences.reduceAnimations = animations == QLatin1String("false") || animations == QLatin1String("0");
    bool ok = false;
    const double xftDpi = settings.value(QStringLiteral("gtk-xft-dpi")).toDouble(&ok);
    if (ok && xftDpi > 0) preferences.textScale = xftDpi / kNormalXftDpi;
    return preferences;
}

}  // namespace tavirelo::platform
