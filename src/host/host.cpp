#include "host/host.h"

#include "app/app_entry.h"
#include "host/main_window.h"
#include "platform/single_instance.h"
#include "toolkit/diagnostics/startup_timing.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <clocale>

namespace tavirelo::host {

Host::Host() = default;

Host::~Host() {
    // The view goes before the engine that built it.
    window_.reset();
    engine_.reset();
}

bool Host::start(const QStringList& arguments) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    {
        const diagnostics::StartupStep step("engine and window");
        engine_ = std::make_unique<QQmlEngine>();
        window_ = std::make_unique<MainWindow>();
    }
    QObject::connect(engine_.get(), &QQmlEngine::quit, QGuiApplication::instance(), &QCoreApplication::quit);
    if (!appMain({engine_.get(), window_.get(), arguments})) return false;
    window_->show();
    return true;
}

int run(int argc, char** argv) {
    const qint64 applicationBegin = diagnostics::startupTimingNow();
    QGuiApplication app(argc, argv);
    diagnostics::reportStartupStep("application object", applicationBegin);
    QGuiApplication::setApplicationName(QStringLiteral("TAVIRELO"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("vn.tavirelo.app"));
    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    Host host;
    auto lock = platform::createSingleInstanceLock([&host] {
        if (!host.window()) return;
        qInfo().noquote() << "host: đưa cửa sổ chính lên trước";
        host.window()->bringToFront();
    });
    if (!lock->acquire()) {
        lock->activateRunningInstance();
        return 0;
    }

    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    if (!host.start(arguments)) return 1;
    QObject::connect(host.window(), &MainWindow::firstFrameShown, [shown = diagnostics::startupTimingNow()] {
        diagnostics::reportStartupStep("first layout and frame", shown);
        qInfo().noquote() << "host: đã vẽ khung hình đầu tiên";
    });
    return QGuiApplication::exec();
}

}  // namespace tavirelo::host
