#pragma once

// The Linux twin of DPAPI: data sealed with AES-256-GCM under a 32-byte key of the user, the entropy
// bound in as additional authenticated data. The sealed form is the 12-byte nonce, the cipher text and
// the 16-byte tag.

#include "platform/data_protector.h"

#include <QtCore/QString>

#include <optional>

namespace tavirelo::platform {

// Gives the key, or an error text, through its callback (possibly later, from the event loop).
using KeyReady = std::function<void(std::optional<Bytes> key, std::string error)>;
using KeyLoader = std::function<void(KeyReady ready)>;

inline constexpr std::size_t kSealingKeySize = 32;

// Loads the key once, at the first call; a failed load fails the calls waiting for it and is tried
// again at the next call.
std::unique_ptr<DataProtector> createSealedDataProtector(KeyLoader loadKey);

// The key kept in the user's keychain under `service`. Where no keychain answers (a headless machine),
// the key lives in `fallbackFile`, readable by the user alone, and one diagnostic line says so; once
// that file exists it is used from then on.
KeyLoader keychainKeyLoader(QString service, QString fallbackFile);

}  // namespace tavirelo::platform
