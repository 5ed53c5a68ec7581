/*
 * Bridges QML to the shared donation rules. A view's failure arrives as a plain map, so it is
 * rebuilt into an exception before donateErrorMessage can word it.
 */
#include "features/shop/donate_qml.h"

#include "core/network/api_exception.h"
#include "features/shop/donate_rules.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <stdexcept>

namespace tavirelo::donate {

QString DonateTexts::percent(double percent) const { return donatePercentText(percent); }

QString DonateTexts::errorMessage(const QVariant& failure) const {
    const QVariantMap details = failure.toMap();
    const QString code = details.value(QStringLiteral("code")).toString();
    // A value that is no map ends here too, since toMap() then gives an empty one.
    if (code.isEmpty()) return donateErrorMessage(std::make_exception_ptr(std::runtime_error("failure")));
    const network::ApiException error(code, details.value(QStringLiteral("message")).toString());
    return donateErrorMessage(std::make_exception_ptr(error));
}

// At 120 percent the bar stays full at 1.0.
double DonateTexts::fraction(double percent) const { return std::clamp(percent / 100.0, 0.0, 1.0); }

void registerDonateQmlProviders() { registerQmlProvider(QStringLiteral("donateDonorsProvider"), donateDonorsProvider); }

}  // namespace tavirelo::donate
