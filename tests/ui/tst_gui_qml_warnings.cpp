// Every gui test fails a test function in which the QML engine warns. This program checks that from the
// outside: its second function warns on purpose, and the test passes only when exactly that function failed
// (tests/CMakeLists.txt matches the output).
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <memory>

class TestGuiQmlWarnings : public QObject {
    Q_OBJECT

    QQmlEngine engine_;

    // An item whose width is bound to a member of an undefined value: the engine warns "file:///unassignable.qml:2:
    // TypeError: Cannot read property 'size' of undefined".
    std::unique_ptr<QObject> makeUnassignable() {
        // The rule arms itself at the first event inside a test function, as a view's first event does.
        QEvent poke(QEvent::User);
        QCoreApplication::sendEvent(&engine_, &poke);
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nItem { property var nothing; width: nothing.size }", QUrl(QStringLiteral("file:///unassignable.qml")));
        return std::unique_ptr<QObject>(component.create());
    }

private slots:
    void expectedQmlWarningPasses() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TypeError: Cannot read property 'size' of undefined")));
        QVERIFY(makeUnassignable());
    }
    void qmlWarningFails() { QVERIFY(makeUnassignable()); }
    void otherWarningPasses() { qWarning("a warning of the program, not of a view"); }
};

QTEST_MAIN(TestGuiQmlWarnings)
#include "tst_gui_qml_warnings.moc"
