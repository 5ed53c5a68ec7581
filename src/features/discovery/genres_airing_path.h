#pragma once

#include <QtCore/QString>

namespace tavirelo {

// The genre page filtered on airing titles, newest first.
inline QString genresAiringPath() {
    return QStringLiteral("/the-loai?trang-thai=0&sap-xep=latest");
}

}  // namespace tavirelo
