/*
 * Saves a window's picture or a given image as a PNG in the folder the environment names, else in
 * the system's temporary one.
 */
#include "screenshot.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>

namespace tavirelo::test {

QString saveScreenshot(QQuickWindow* window, const QString& name) {
    return saveScreenshot(window->grabWindow(), name);
}

QString saveScreenshot(const QImage& image, const QString& name) {
    QString dir = qEnvironmentVariable("TAVIRELO_SCREENSHOT_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    if (image.isNull()) return {};
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    // Only dir itself was made above, so a name like "a/b" gives an empty path unless dir/a
    // exists.
    return image.save(path) ? path : QString();
}

}  // namespace tavirelo::test
