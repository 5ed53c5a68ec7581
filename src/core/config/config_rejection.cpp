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
    Q_UNREACHABLE();
    return {};
}

ConfigRejectedException::ConfigRejectedException(ConfigRejectReason reason, std::optional<QString> detail)
    : m_reason(reason), m_detail(std::move(detail)), m_what(toString().toUtf8()) {}

QString ConfigRejectedException::toString() const {
    QString text = QStringLiteral("ConfigRejectedException(") + configRejectReasonName(m_reason);
    if (m_detail)
        text += QStringLiteral(": ") + *m_detail;
    return text + QLatin1Char(')');
}

}  // namespace tavirelo::config
