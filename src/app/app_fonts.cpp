#include "app/app_fonts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>

namespace tavirelo {

RegisteredAppFonts registerAppFontFiles() {
    RegisteredAppFonts fonts{.family = QString(), .complete = true};
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")});
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        if (id < 0) {
            qWarning().noquote() << "fonts: không tải được" << file;
            fonts.complete = false;
            continue;
        }
        fonts.family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return fonts;
}

bool useAppFonts(const RegisteredAppFonts& fonts) {
    if (fonts.family.isEmpty()) return false;
    // The views name the family "BeVietnamPro"; the files call it "Be Vietnam Pro".
    QFont::insertSubstitution(QStringLiteral("BeVietnamPro"), fonts.family);
    return fonts.complete;
}

bool loadAppFonts() {
    static bool loaded = false;
    if (!loaded) loaded = useAppFonts(registerAppFontFiles());
    return loaded;
}

}  // namespace tavirelo
