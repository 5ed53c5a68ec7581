// A fresh, empty home for one test: the program's data, settings, cache and documents folders all lie in a
// temporary folder, so nothing a previous run or the developer's own use left behind changes the result.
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
    }

private:
    QTemporaryDir dir_;
};

}  // namespace tavirelo::test
