#pragma once

// The downloads flows' QML helper, DownloadsDialogs.qml: made in a view's context, it shows a question, a
// picker, a sheet or a TV dialog over the view's window and answers once. The QML views of the flows
// (QmlDownloadsView, the TV dialogs) and the title's download handler ask through it.

#include <QCoro/QCoroTask>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

#include <memory>

namespace tavirelo::downloads {

// The helper in the view's context; none without an engine or when it cannot be made (logged).
std::unique_ptr<QObject> makeDownloadsDialogs(QQuickItem* view);

// Asks `method` of the helper with the view, the arguments and a receiver, and waits for its answer; a view
// that goes meanwhile answers with nothing.
QCoro::Task<QVariant> askDownloadsDialogs(QObject* dialogs, QQuickItem* view, const char* method, QVariantList arguments);

}  // namespace tavirelo::downloads
