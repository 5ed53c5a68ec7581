#include "app/app_fonts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>

namespace tavirelo {

bool loadAppFonts() {
    static bool loaded = false;
    if (loaded) return true;
    bool ok = true;
    QString family;
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")});
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        if (id < 0) {
            qWarning().noquote() << "fonts: không tải được" << file;
            ok = false;
            continue;
        }
        family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (family.isEmpty()) return false;
    // The views name the family "BeVietnamPro"; the files call it "Be Vietnam Pro".
    QFont::insertSubstitution(QStringLiteral("BeVietnamPro"), family);
    loaded = ok;
    return ok;
}

}  // namespace tavirelo
