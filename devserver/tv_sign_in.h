// Signing a TV in from a signed-in phone or computer: the TV shows a code (made here by the admin call
// POST /__admin/tv/codes {"name", "ttlSec"}, valid 5 minutes by default, used once) and the viewer
// approves it with POST /api/v1/tv/approve {"code", "replaceDevice"}. An account keeps one TV: approving a
// second one is refused with DEVICE_LIMIT unless replaceDevice is true. Seeded from
// fixtures/tv_devices.json.
#pragma once

#include "accounts.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

namespace tavirelo::devserver {

class TvSignIn {
public:
    explicit TvSignIn(const Accounts& accounts);
    void registerRoutes(Router& api, Router& admin);

private:
    struct PendingCode {
        QString tvName;
        QDateTime expiresAt;
    };
    struct Tv {
        QString id;
        QString name;
    };

    HttpResponse approve(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse makeCode(const HttpRequest& request);

    const Accounts& accounts_;
    QHash<QString, PendingCode> codes_;  // by code in normal form
    QHash<QString, Tv> tvs_;             // by user id: the TV signed in to the account
    int tvCount_ = 0;
};

}  // namespace tavirelo::devserver
