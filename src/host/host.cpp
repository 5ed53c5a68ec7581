#include "host/host.h"

#include "host/app_module.h"
#include "host/main_window.h"
#include "platform/host_process.h"
#include "platform/single_instance.h"
#include "toolkit/diagnostics/startup_timing.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace tavirelo::host {

namespace {
// How long the module may take to end in order: within what Windows allows at the end of a session.
constexpr std::chrono::seconds kQuitLimit{3};
}  // namespace

Host::Host(const QString& modulePath)
    : loading_(std::async(std::launch::async, [modulePath] { return std::make_unique<AppModule>(modulePath); })) {}

Host::~Host() {
    stop();
}

bool Host::start(const QStringList& arguments) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    {
        const diagnostics::StartupStep step("engine and window");
        engine_ = std::make_unique<QQmlEngine>();
        // The engine's loading thread imports Qt Quick while the module loads (some 10 ms that the first view
        // would wait for otherwise).
        new QQmlComponent(engine_.get(), QUrl(QStringLiteral("qrc:/host/QuickImport.qml")), QQmlComponent::Asynchronous,
                          engine_.get());
        window_ = std::make_unique<MainWindow>();
        frame_ = platform::createWindowFrame(*window_);
    }
    if (!frame_) {
        window_.reset();
        engine_.reset();
        qCritical().noquote() << "host: không tạo được cửa sổ chính";
        return false;
    }
    {
        const diagnostics::StartupStep step("module load");
        module_ = loading_.get();
    }
    if (!module_->isLoaded()) {
        // Nothing was shown: the one line says it all.
        window_.reset();
        frame_.reset();
        engine_.reset();
        qCritical().noquote() << "host: không tải được mô-đun ứng dụng:" << module_->errorString();
        return false;
    }
    QObject::connect(engine_.get(), &QQmlEngine::quit, QGuiApplication::instance(), &QCoreApplication::quit);
    hdrChannel_ = std::make_unique<DesktopHdrChannel>(link_.hostEnd(), window_->winId());
    QObject::connect(window_.get(), &MainWindow::firstFrameShown, window_.get(), [this] {
        diagnostics::reportStartupStep("first layout and frame", shownAt_);
        qInfo().noquote() << "host: đã vẽ khung hình đầu tiên";
    });
    const auto show = [this] {
        shownAt_ = diagnostics::startupTimingNow();
        frame_->show();
    };
    quitHold_ = std::make_unique<QuitHold>(kQuitLimit);
    systemEnd_ = platform::watchSystemEnd([this] { quitHold_->quitAndWait(); });
    const auto setQuitHandler = [this](QuitHandler handler) { quitHold_->setHandler(std::move(handler)); };
    if (!module_->start({engine_.get(), window_.get(), arguments, &link_.moduleEnd(), show, setQuitHandler})) {
        qCritical().noquote() << "host: mô-đun ứng dụng không khởi động được";
        return false;
    }
    return true;
}

void Host::stop() {
    // The surfaces are children of the view's window: they go with the channel, before the window.
    if (hdrChannel_) {
        hdrChannel_.reset();
        qInfo().noquote() << "host: đã đóng kênh desktop_hdr";
    }
    if (window_) {
        window_.reset();
        frame_.reset();
        qInfo().noquote() << "host: đã đóng cửa sổ chính";
    }
    if (engine_) {
        engine_.reset();
        qInfo().noquote() << "host: đã đóng engine";
    }
}

bool Host::bringToFront() {
    if (!window_ || !window_->hasShownFirstFrame()) return false;
    qInfo().noquote() << "host: đưa cửa sổ chính lên trước";
    frame_->bringToFront();
    return true;
}

int run(int argc, char** argv) {
    const qint64 applicationBegin = diagnostics::startupTimingNow();
    const std::vector<std::string> commandLine = platform::commandLineArguments(argc, argv);
    QGuiApplication app(argc, argv);
    diagnostics::reportStartupStep("application object", applicationBegin);
    QGuiApplication::setApplicationName(QStringLiteral("TAVIRELO"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("vn.tavirelo.app"));

    // The lock comes first: a second start only brings the first forward and never loads the module. A request
    // that arrives before the host exists finds no window yet and is tried again.
    std::unique_ptr<Host> running;
    auto lock = platform::createSingleInstanceLock([&running] { return running && running->bringToFront(); });
    const qint64 lockBegin = diagnostics::startupTimingNow();
    const bool acquired = lock->acquire();
    diagnostics::reportStartupStep("single instance", lockBegin);
    if (!acquired) {
        lock->activateRunningInstance();
        return 0;
    }
    running = std::make_unique<Host>(defaultModulePath());
    Host& host = *running;
    platform::attachConsole();
    platform::enterComApartment();

    QStringList arguments;
    for (const std::string& argument : commandLine) arguments << QString::fromStdString(argument);
    if (!host.start(arguments)) return 1;
    const int exitCode = QGuiApplication::exec();
    host.stop();
    platform::leaveComApartment();
    return exitCode;
}

}  // namespace tavirelo::host
