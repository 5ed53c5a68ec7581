#include "app/app_fonts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>

namespace tavirelo {

namespace {

// Registers every TTF file of the folder; gives the family of the last one loaded (empty when none was) and
// clears `complete` when a file could not be loaded.
QString registerFolder(const QString& folder, bool& complete) {
    QString family;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ttf")});
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + file);
        if (id < 0) {
            qWarning().noquote() << "fonts: không tải được" << file;
            complete = false;
            continue;
        }
        family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

}  // namespace

RegisteredAppFonts registerAppFontFiles() {
    RegisteredAppFonts fonts{.family = QString(), .complete = true};
    fonts.family = registerFolder(QStringLiteral(":/fonts"), fonts.complete);
    registerFolder(QStringLiteral(":/fonts/serif"), fonts.complete);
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
