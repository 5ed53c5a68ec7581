#pragma once

// The licences of what the program ships beside its own code: Qt, libmpv with its FFmpeg, libass, SQLite,
// OpenSSL, QCoro, libqrencode, the Be Vietnam Pro font and the Noto Serif font. The addresses are settings of
// the build.

#include "features/account/licenses/license_registry.h"

namespace tavirelo::account {

// Built once, at the first call.
const QList<LicenseEntry>& accountLicenseEntries();
// Adds the entries to the registry; later calls in the run do nothing.
void registerAccountLicenses();

}  // namespace tavirelo::account
