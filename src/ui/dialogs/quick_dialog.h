#pragma once

// A dialog of QtQuick.Dialogs asked once: made from its QML text in a small engine of its own (made at the
// first question and kept), shown over a window, answered with the chosen local path or none.

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

class QQmlEngine;
class QWindow;

namespace tavirelo::ui {

// The QML of a QtQuick.Dialogs FileDialog in `fileMode` ("OpenFile", "SaveFile") for QuickDialogHost::ask: it
// reports once through `done`, with the chosen file's address or an empty text.
QByteArray fileDialogQml(const char* fileMode);

class QuickDialogHost {
public:
    explicit QuickDialogHost(QWindow* parent);
    ~QuickDialogHost();

    // `qml` makes the dialog, which reports once through `done(string chosen)` (an address, or "" when closed
    // without one); `properties` are set before it opens. Throws Exception(`failure`) when it cannot be shown.
    QCoro::Task<std::optional<QString>> ask(QByteArray qml, QVariantMap properties, QString failure);

private:
    QPointer<QWindow> parent_;
    std::unique_ptr<QQmlEngine> engine_;
};

}  // namespace tavirelo::ui
