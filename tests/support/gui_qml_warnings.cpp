// Linked into every gui test: a warning of the QML engine (its text names a .qml file) fails the test function
// in which it comes, as QTest::failOnWarning would had the function asked for it; a warning the test expects
// (QTest::ignoreMessage) still passes.
//
// The test library puts its own message handler in place when the run starts, after main() and every start-up
// function. The first event the application filters inside the run, which comes before a view can warn (making
// any item sends events), puts this handler over it. Each QML warning first arms failOnWarning for the current
// function (the test library forgets its patterns when a function ends), then goes on to the test library's
// handler, which ignores it or fails the function on it. Warnings outside a test function, from another thread
// or after the run ends are only printed.

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtTest/QTest>

namespace {

QtMessageHandler testLibraryHandler = nullptr;

const QRegularExpression& qmlWarning() {
    static const QRegularExpression pattern(QStringLiteral("\\.qml\\b"));
    return pattern;
}

void failOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool inFunction = QTest::currentTestFunction() != nullptr && QCoreApplication::instance() &&
                            QThread::currentThread() == QCoreApplication::instance()->thread();
    if (type == QtWarningMsg && inFunction && qmlWarning().match(message).hasMatch()) QTest::failOnWarning(qmlWarning());
    testLibraryHandler(type, context, message);
}

class ArmWhenRunning : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (QTest::currentTestFunction() != nullptr) {
            testLibraryHandler = qInstallMessageHandler(&failOnQmlWarning);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

void arm() {
    QCoreApplication::instance()->installEventFilter(new ArmWhenRunning);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(arm)
