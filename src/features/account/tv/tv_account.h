#pragma once

// What the TV account views show beside the session's own records: the texts of the account menu's profile
// panel and its update and device rows, and the update check they make while shown. A TV asks for the
// releases of the Android TV platform whatever it runs on.
//
//     Watch { provider: "tvAccountUserProvider" }   // null while signed out, else { name, email, avatar, ... }
//     Watch { provider: "tvAccountAppProvider" }    // { version: "2.3.0 · mới nhất", device: "Android TV" }

#include "features/update/update_check.h"
#include "toolkit/scope/future_provider.h"

#include <QtCore/QString>

#include <optional>

namespace tavirelo::account {

// The user's name, or "Tài khoản TAVIRELO" when it is blank.
QString tvAccountName(const QString& name);
// This device's name, or "Android TV" when it is blank.
QString tvDeviceValue(const QString& name);
// "Tu vi 1.234.567 · 12 linh thạch", with the shop's hint after them while the shop is on.
QString tvPointsLine(qint64 tuvi, qint64 linhthach, bool shopEnabled);
// The update row's value: "2.3.0 · có bản mới ›" for a release to install, "2.3.0 · mới nhất" for none,
// "2.3.0 ›" while the check runs or after it failed.
QString tvVersionValue(const QString& version, const std::optional<update::UpdateStatus>& status);

// The check of the account menu, dropped when the menu goes: the installed build against the Android TV
// releases.
QCoro::Task<update::UpdateStatus> runTvAccountUpdateCheck(Ref& ref);
inline const auto tvAccountUpdateStatusProvider =
    FutureProvider<update::UpdateStatus>("tvAccountUpdateStatusProvider", runTvAccountUpdateCheck, AutoDispose);

// Registers tvAccountUserProvider, tvAccountRealmProvider and tvAccountAppProvider for the views.
void registerTvAccountQmlProviders();

}  // namespace tavirelo::account
