#pragma once

#include "toolkit/async/errors.h"

#include <QtCore/QString>

#include <optional>

namespace tavirelo::config {

// Why a signed configuration was refused.
enum class ConfigRejectReason {
    malformed,
    unsupportedAlg,
    unknownKey,
    badSignature,
    badPayload,
    expired,
    rolledBack,
    insecureUrl,
};

QString configRejectReasonName(ConfigRejectReason reason);

// A configuration envelope or payload that breaks a rule, with the reason and an optional detail. Its text
// form is "ConfigRejectedException(reason)" or "ConfigRejectedException(reason: detail)".
class ConfigRejectedException : public Exception {
public:
    explicit ConfigRejectedException(ConfigRejectReason reason, std::optional<QString> detail = std::nullopt);

    ConfigRejectReason reason() const { return reason_; }
    const std::optional<QString>& detail() const { return detail_; }

private:
    ConfigRejectReason reason_;
    std::optional<QString> detail_;
};

}  // namespace tavirelo::config
