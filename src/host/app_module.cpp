#include "host/app_module.h"

#include <QtCore/QCoreApplication>

namespace tavirelo::host {

QString moduleFileName() {
    return QStringLiteral(TAVIRELO_MODULE_FILE_NAME);
}

QString defaultModulePath() {
    return QCoreApplication::applicationDirPath() + u'/' + moduleFileName();
}

AppModule::AppModule(const QString& path) : library_(path) {
    if (!library_.load()) {
        error_ = library_.errorString().simplified();
        return;
    }
    entry_ = reinterpret_cast<AppEntryFunction>(library_.resolve(kAppEntrySymbol));
    if (!entry_) error_ = library_.errorString().simplified();
}

bool AppModule::start(const AppEntryContext& context) const {
    return entry_ && entry_(&context);
}

}  // namespace tavirelo::host
