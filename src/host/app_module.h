#pragma once

#include "app/app_entry.h"

#include <QtCore/QLibrary>
#include <QtCore/QString>

namespace tavirelo::host {

// The application module's file name, and its place: beside the program, found by absolute path.
QString moduleFileName();
QString defaultModulePath();

// The application module, loaded at run time. It stays loaded until the process ends: its types stay
// registered with the engine.
class AppModule {
public:
    explicit AppModule(const QString& path);

    bool isLoaded() const { return entry_ != nullptr; }
    // Why the module could not be loaded, in one line.
    const QString& errorString() const { return error_; }
    // Runs the module's entry routine; false when it could not show its root view.
    bool start(const AppEntryContext& context) const;

private:
    QLibrary library_;
    AppEntryFunction entry_ = nullptr;
    QString error_;
};

}  // namespace tavirelo::host
