// The host program copied into a temporary folder of its own, with the stand-in module beside it or none, so
// that a test decides what the host finds next to itself.
#pragma once

#include "host/app_module.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

namespace tavirelo::test {

class InstalledHost {
public:
    enum class Module { StandIn, Missing };

    explicit InstalledHost(Module module) {
        const QString build = qEnvironmentVariable("TAVIRELO_BINARY_DIR");
        ok_ = QFile::copy(build + QStringLiteral("/src/host/tavirelo"), program());
        if (module == Module::StandIn) {
            ok_ = ok_ && QFile::copy(build + QStringLiteral("/tests/host/test_module/") + host::moduleFileName(),
                                     dir_.filePath(host::moduleFileName()));
        }
    }

    bool ok() const { return ok_; }
    QString program() const { return dir_.filePath(QStringLiteral("tavirelo")); }

    // Starts the program with its output and errors merged; extra holds NAME=value pairs.
    void start(QProcess& process, const QStringList& arguments = {}, const QStringList& extra = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : extra) environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments);
    }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

}  // namespace tavirelo::test
