/*
 * Turns a caught failure into display text, or into a map for views, by rethrowing it and matching
 * its type; a single shared reader, replaceable at run time, gets the first say on the map.
 */
#include "toolkit/async/errors.h"

namespace tavirelo {

namespace {
FailureDetailsReader& failureDetailsReader() {
    static FailureDetailsReader reader;
    return reader;
}
}  // namespace

// message_ is declared before utf8_, so it is already filled when converted here; storing the
// bytes keeps the pointer from what() valid.
Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

InvalidArgumentException::InvalidArgumentException(QString name, QVariant value, QString message)
    : Exception(std::move(message)), name_(std::move(name)), value_(std::move(value)) {}

QString describeError(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Lỗi không xác định.");
    }
}

QVariant failureDetails(const std::exception_ptr& error) {
    if (!error) return QVariant::fromValue(nullptr);
    if (const FailureDetailsReader& reader = failureDetailsReader()) {
        if (std::optional<QVariantMap> details = reader(error)) return *details;
    }
    return QVariantMap{{QStringLiteral("message"), describeError(error)}};
}

void setFailureDetails(FailureDetailsReader reader) { failureDetailsReader() = std::move(reader); }

}  // namespace tavirelo
