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
#if !defined(__SANITIZE_ADDRESS__)
    // On Linux the loader looks the module's symbols up in the module and its libraries first, instead of in
    // every library the program loaded before reaching the module: some ten thousand of its relocations name
    // its own vtables and type information, and loading it takes a fraction of the time. The program exports
    // only copies of library templates, the same code either way. The sanitizers' runtime refuses such a load.
    library_.setLoadHints(QLibrary::DeepBindHint);
#endif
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
