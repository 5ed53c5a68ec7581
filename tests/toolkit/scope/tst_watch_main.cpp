// Runs the Watch tests against a provider scope with a few providers registered for QML.
#include "core/network/api_exception.h"
#include "toolkit/scope/qml_provider_registry.h"
#include "toolkit/scope/scope.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

using namespace tavirelo;

namespace {

// Registers four providers under string names and runs the QML test cases against one scope, the
// one held by the setup object. When the engine is ready, the setup slot registers the providers,
// attaches the scope and exposes the setup object to QML as probe. Through probe a test asks
// whether a title still exists in the scope and which titles were disposed, which the title
// provider's dispose callback records in a list shared by the whole run.
class TapCounter : public Notifier<int> {
    Q_OBJECT
public:
    int build(Ref&) override { return 0; }
    Q_INVOKABLE void increment() { setState(state() + 1); }
};

// Nothing empties this list, so entries from earlier test cases stay in it.
QStringList disposedTitles;

const auto titleProvider = Provider<QString>::family<QString>(
    "watchTestTitleProvider",
    [](Ref& ref, const QString& alias) {
        // The alias is captured by value because the callback outlives this builder call.
        ref.onDispose([alias] { disposedTitles << alias; });
        return QStringLiteral("Tiêu đề ") + alias;
    },
    AutoDispose);
const auto tapCounterProvider = NotifierProvider<TapCounter>("watchTestCounterProvider");
const auto brokenProvider = Provider<int>("watchTestBrokenProvider", [](Ref&) -> int {
    throw Exception(QStringLiteral("Không tải được"));
});

const auto offlineProvider = Provider<int>("watchTestOfflineProvider", [](Ref&) -> int {
    throw network::ApiException(QStringLiteral("NETWORK"), QStringLiteral("Không kết nối được máy chủ."));
});

}  // namespace

class WatchTestSetup : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool titleExists(const QString& alias) const { return scope_.exists(titleProvider(alias)); }
    Q_INVOKABLE QStringList titlesDisposed() const { return disposedTitles; }

public slots:
    // Quick Test finds this slot by its name, so renaming it would silently skip the setup.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        registerQmlProvider("watchTestTitleProvider", titleProvider);
        registerQmlProvider("watchTestCounterProvider", tapCounterProvider);
        registerQmlProvider("watchTestBrokenProvider", brokenProvider);
        registerQmlProvider("watchTestOfflineProvider", offlineProvider);
        network::installApiFailureDetails();
        scope_.attachTo(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("probe"), this);
    }

private:
    ProviderScope scope_;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_watch, WatchTestSetup)

#include "tst_watch_main.moc"
