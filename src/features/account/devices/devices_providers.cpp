/*
 * Sends a device's new name and recognises an answer that means the service has no rename call. A
 * caller that gets true from isDeviceRenameUnsupported can turn the feature off through
 * DeviceRenameSupported.
 */
#include "features/account/devices/devices_providers.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "data/catalog/path_segment.h"

namespace tavirelo::account::devices {

using namespace Qt::StringLiterals;

QCoro::Task<QString> DeviceRenameRepository::rename(QString id, QString name) {
    network::ApiClient* api = api_;
    const std::optional<QString> segment = encodePathSegment(id);
    // Uses the service's own code, so this refusal is not taken for a missing route.
    if (!segment) throw network::ApiException(u"NOT_FOUND"_s, u"Không tìm thấy thiết bị"_s, 404);
    const QString path = u"/auth/devices/"_s + *segment;
    const QJsonObject body{{u"name"_s, name}};
    const QJsonObject answer = co_await api->patch(path, body);
    const QJsonValue kept = answer.value(u"device"_s).toObject().value(u"name"_s);
    co_return kept.isString() ? kept.toString() : name;
}

bool isDeviceRenameUnsupported(const std::exception_ptr& error) {
    const std::optional<network::ApiException> api = network::ApiException::of(error);
    // Failures without an HTTP status prove nothing about the route.
    if (!api || !api->statusCode()) return false;
    if (*api->statusCode() == 405) return true;
    return *api->statusCode() == 404 && api->code() != u"NOT_FOUND";
}

}  // namespace tavirelo::account::devices
