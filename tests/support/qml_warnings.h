// Collects the QML engine's warnings, so that a view test can fail on any of them.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <cstdio>
#include <optional>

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

// The warnings of one test function: start() in the test class's init(), finish() in its cleanup().
//     void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }
class QmlWarningsPerCase {
public:
    void start() {
        collector_.emplace();
        QmlWarnings::seen().clear();
    }
    // The case's warnings, one a line; collecting stops.
    QString finish() {
        collector_.reset();
        return seen();
    }
    QString seen() const { return QmlWarnings::seen().join(u'\n'); }

private:
    std::optional<QmlWarnings> collector_;
};

}  // namespace tavirelo::test
