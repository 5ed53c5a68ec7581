#include "app/app_entry.h"

#include "app/app_fonts.h"
#include "app/app_router.h"
#include "app/startup.h"
#include "core/network/certificate_pinning.h"
#include "core/player/method_channel_desktop_hdr_platform.h"
#include "core/shutdown/orderly_shutdown.h"
#include "core/storage/platform_secure_store.h"
#include "data/catalog/catalog_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/diagnostics/startup_timing.h"
#include "ui/ui_kit.h"

#include <QtCore/QEventLoop>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtQml/QQmlEngine>

#include <future>

namespace tavirelo {

namespace {

QCoro::Task<> endInOrder(QPointer<Startup> startup, std::function<void()> done) {
    if (startup && startup->scope())
        co_await startup->scope()->read(orderlyShutdownProvider)->runSteps();
    done();
}

QCoro::Task<> settle(Startup& startup, const std::function<void()>& showWindow, bool& shown, bool& done,
                     QEventLoop& loop) {
    shown = co_await startup.start();
    if (shown) showWindow();
    done = true;
    loop.quit();
}

}  // namespace

bool appMain(const AppEntryContext& context) {
    Q_ASSERT(context.engine && context.window);
    // The first view needs the fonts and the list of image readers (finding the reader plugins takes
    // milliseconds the first time); each loads on a thread of its own while the UI kit registers.
    std::future<RegisteredAppFonts> fonts = std::async(std::launch::async, registerAppFontFiles);
    const std::future<void> imageReaders = std::async(std::launch::async, [] { QImageReader::supportedImageFormats(); });
    // The configuration's client is made with the first view; the TLS backend and the roots it needs load meanwhile.
    const std::future<void> tls = std::async(std::launch::async, network::prepareTls);
    {
        const diagnostics::StartupStep step("UI kit and QML types");
        context.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(context.engine);
        registerCatalogQmlProviders();
        registerAppQmlProviders();
    }

    // Lives as long as the engine: the scope of the run and the secure store go with it.
    auto* startup = new Startup(
        context.engine, context.window, std::make_unique<storage::PlatformSecureStore>(),
        [](storage::SecureStore& store) { return device::DeviceIdentity::load(store); },
        {player::hostMessengerProvider.overrideWithValue(context.messenger)});
    startup->setParent(context.engine);

    if (context.setQuitHandler) {
        context.setQuitHandler([startup = QPointer<Startup>(startup)](std::function<void()> done) {
            runDetached(endInOrder(startup, std::move(done)));
        });
    }

    // The root view's types load in the background meanwhile; no view exists before them and the fonts.
    {
        const diagnostics::StartupStep step("fonts");
        useAppFonts(fonts.get());
        QGuiApplication::setFont(QFont(QStringLiteral("BeVietnamPro")));
    }

    // Loading the identity is the one step of start-up that waits; the window shows its outcome.
    QEventLoop loop;
    bool shown = false;
    bool done = false;
    settle(*startup, context.showWindow, shown, done, loop);
    if (!done) loop.exec();
    return shown;
}

}  // namespace tavirelo

bool tavireloAppMain(const tavirelo::AppEntryContext* context) {
    return context && tavirelo::appMain(*context);
}
