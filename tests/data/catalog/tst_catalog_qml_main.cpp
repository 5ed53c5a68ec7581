// Runs the catalogue's QML tests against a provider scope whose API client talks to the local stand-in.
#include "data/catalog/catalog_providers.h"
#include "stand_in_api.h"

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

using namespace tavirelo;

namespace {

// Made once the application exists and gone before it does.
struct CatalogStand {
    test::StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); }};
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database)};
};

}  // namespace

class CatalogQmlSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        registerCatalogQmlProviders();
        stand_ = std::make_unique<CatalogStand>();
        stand_->scope.attachTo(engine);
    }
    void cleanupTestCase() { stand_.reset(); }

private:
    std::unique_ptr<CatalogStand> stand_;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_catalog_qml, CatalogQmlSetup)

#include "tst_catalog_qml_main.moc"
