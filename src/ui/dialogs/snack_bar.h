#pragma once

// Short feedback from C++: the snack bar of KxDialogs at the bottom of the window of a view.
//
//     if (!opened && view) ui::showSnackBar(view, u"Không mở được link."_s);

#include <QtCore/QString>

class QQuickItem;

namespace tavirelo::ui {

// Shows the message for 4 s (or durationMs) in place of the one shown before; nothing when the view is
// gone, not in a window or not made by a QML engine.
void showSnackBar(QQuickItem* view, const QString& message, int durationMs = 4000);

}  // namespace tavirelo::ui
