// Every view of the module and every file of the controls style is compiled into the module ahead: loading
// them compiles nothing at run time, so the engine writes nothing to its disk cache of compiled files.

#include "ui/ui_kit.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

class TestViewsCompiledAhead : public QObject {
    Q_OBJECT
private slots:
    void loadingEveryViewCompilesNothing_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("views") << QStringLiteral(":/qt/qml/Tavirelo");
        QTest::newRow("controls style") << QStringLiteral(":/qt/qml/TavireloStyle");
    }
    void loadingEveryViewCompilesNothing() {
        QFETCH(QString, folder);
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        int loaded = 0;
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            tavirelo::ui::installUiKit(&engine);
            for (QDirIterator file(folder, {QStringLiteral("*.qml")}, QDir::Files); file.hasNext();) {
                QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file.next()));
                QVERIFY2(!component.isError(), qPrintable(component.errorString()));
                ++loaded;
            }
        }
        QVERIFY(loaded > 0);
        QStringList compiled;
        for (QDirIterator file(cache.path(), {QStringLiteral("*.qmlc")}, QDir::Files, QDirIterator::Subdirectories);
             file.hasNext();)
            compiled << file.next();
        QVERIFY2(compiled.isEmpty(), qPrintable(QStringLiteral("compiled at run time: %1").arg(compiled.join(u", "))));
    }
};

QTEST_MAIN(TestViewsCompiledAhead)
#include "tst_views_compiled_ahead.moc"
