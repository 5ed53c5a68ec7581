#pragma once

#include "data/account/app_user.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The signed-in viewer's own profile: display name and avatar. Holds only the client, which outlives it;
// every failure is an ApiException.
class MeRepository {
public:
    static constexpr qsizetype kLargestAvatar = 2 * 1024 * 1024;

    explicit MeRepository(network::ApiClient& api) : api_(&api) {}

    // Sends the name trimmed; gives the user as the service now holds it.
    QCoro::Task<AppUser> patch(QString name);
    // Gives the new avatar's address. Checked before anything is sent: no bytes fail with NO_FILE (400),
    // more than 2 MiB with FILE_TOO_LARGE (413), bytes that are no JPEG, PNG or WebP with
    // UNSUPPORTED_IMAGE (415). The bytes go as the one part "file" of a multipart form.
    QCoro::Task<QString> uploadAvatar(QByteArray bytes);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
