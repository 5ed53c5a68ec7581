#pragma once

#include <QtCore/QString>

#include <exception>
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

// A configuration envelope or payload that breaks a rule, with the reason and an optional detail.
class ConfigRejectedException : public std::exception {
public:
    explicit ConfigRejectedException(ConfigRejectReason reason, std::optional<QString> detail = std::nullopt);

    ConfigRejectReason reason() const { return m_reason; }
    const std::optional<QString>& detail() const { return m_detail; }

    // "ConfigRejectedException(reason)" or "ConfigRejectedException(reason: detail)".
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    ConfigRejectReason m_reason;
    std::optional<QString> m_detail;
    QByteArray m_what;
};

}  // namespace tavirelo::config
