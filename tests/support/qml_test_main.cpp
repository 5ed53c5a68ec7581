// Runs a folder of Qt Quick Test files with the Tavirelo module and its fonts available.
#include "app/app_fonts.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

class QmlTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        tavirelo::loadAppFonts();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        tavirelo::ui::installUiKit(engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tavirelo_qml, QmlTestSetup)

#include "qml_test_main.moc"
