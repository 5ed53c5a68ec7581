// The signed-in user's own profile: PATCH /api/v1/me (the display name) and POST /api/v1/me/avatar (a
// multipart form whose part "file" holds a JPEG, PNG or WebP picture of at most 2 MiB). Uploaded avatars
// are kept and served back under /images/avatar-uploads/, and /api/v1/auth/me shows them.
#pragma once

#include "accounts.h"

#include <QtCore/QHash>

namespace tavirelo::devserver {

class Profile {
public:
    explicit Profile(Accounts& accounts);
    void registerRoutes(Router& api);

private:
    struct Picture {
        QByteArray bytes;
        QByteArray contentType;
    };

    HttpResponse rename(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse uploadAvatar(const HttpRequest& request, const Accounts::Caller& caller);

    Accounts& accounts_;
    QHash<QString, Picture> uploads_;  // by file name
    int uploadCount_ = 0;
};

}  // namespace tavirelo::devserver
