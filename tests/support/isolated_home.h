// A fresh, empty home for one test: the program's data, settings, cache and documents folders and the session's
// runtime folder (where the single-instance lock lives) all lie in a temporary folder, so nothing a previous run,
// the developer's own use or another test run at the same time changes the result.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

namespace tavirelo::test {

class IsolatedHome {
public:
    IsolatedHome() {
        const QByteArray root = dir_.path().toUtf8();
        qputenv("HOME", root);
        qputenv("XDG_DATA_HOME", root + "/.local/share");
        qputenv("XDG_CONFIG_HOME", root + "/.config");
        qputenv("XDG_CACHE_HOME", root + "/.cache");
        qputenv("XDG_RUNTIME_DIR", root);
    }

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace tavirelo::test
