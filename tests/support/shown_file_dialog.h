// The file dialog of QtQuick.Dialogs shown in a window (the dialog object behind its popup), if any.
#pragma once

#include <QtQuick/QQuickItem>

namespace tavirelo::test {

inline QObject* shownFileDialog(QQuickItem* item) {
    for (QQuickItem* child : item->childItems()) {
        if (child->isVisible() && child->parent() &&
            QString::fromLatin1(child->parent()->metaObject()->className()).startsWith(QLatin1String("FileDialog")))
            return child->parent();
        if (QObject* found = shownFileDialog(child)) return found;
    }
    return nullptr;
}

}  // namespace tavirelo::test
