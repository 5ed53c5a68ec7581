#pragma once

#include <QtCore/QString>

class QImage;
class QQuickWindow;

namespace tavirelo::test {

// Grabs what the window shows now and saves it as <name>.png in the build tree's screenshots folder
// (TAVIRELO_SCREENSHOT_DIR). Returns the file's path, or an empty text when grabbing or saving failed.
QString saveScreenshot(QQuickWindow* window, const QString& name);
// The same for an image grabbed otherwise (from the screen, where native child windows show too).
QString saveScreenshot(const QImage& image, const QString& name);

}  // namespace tavirelo::test
