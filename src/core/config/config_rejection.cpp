/*
 * Turns a refusal into text and keeps its reason and detail readable on their own, so that callers
 * can branch on the reason without parsing the message.
 */
#include "core/config/config_rejection.h"

namespace tavirelo::config {

QString configRejectReasonName(ConfigRejectReason reason) {
    switch (reason) {
    case ConfigRejectReason::malformed: return QStringLiteral("malformed");
    case ConfigRejectReason::unsupportedAlg: return QStringLiteral("unsupportedAlg");
    case ConfigRejectReason::unknownKey: return QStringLiteral("unknownKey");
    case ConfigRejectReason::badSignature: return QStringLiteral("badSignature");
    case ConfigRejectReason::badPayload: return QStringLiteral("badPayload");
    case ConfigRejectReason::expired: return QStringLiteral("expired");
    case ConfigRejectReason::rolledBack: return QStringLiteral("rolledBack");
    case ConfigRejectReason::insecureUrl: return QStringLiteral("insecureUrl");
    }
    // The switch has no default, which lets the compiler warn about a new reason without a case. A
    // value outside the enumeration must not get here.
    Q_UNREACHABLE();
    return {};
}

namespace {

QString textForm(ConfigRejectReason reason, const std::optional<QString>& detail) {
    QString text = QStringLiteral("ConfigRejectedException(") + configRejectReasonName(reason);
    if (detail)
        text += QStringLiteral(": ") + *detail;
    return text + QLatin1Char(')');
}

}  // namespace

// The base class is initialised before the members, so the text is built from `detail` before it
// is moved away.
ConfigRejectedException::ConfigRejectedException(ConfigRejectReason reason, std::optional<QString> detail)
    : Exception(textForm(reason, detail)), reason_(reason), detail_(std::move(detail)) {}

}  // namespace tavirelo::config
