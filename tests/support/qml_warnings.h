// Collects the QML engine's warnings, so that a view test can fail on any of them.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <cstdio>

namespace tavirelo::test {

// Every warning of the QML engine while it lives.
class QmlWarnings {
public:
    QmlWarnings() { previous_ = qInstallMessageHandler(&QmlWarnings::collect); }
    ~QmlWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& seen() {
        static QStringList warnings;
        return warnings;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QStringLiteral(".qml"))) seen().append(message);
        fprintf(stderr, "%s\n", qPrintable(message));
    }
    QtMessageHandler previous_ = nullptr;
};

}  // namespace tavirelo::test
