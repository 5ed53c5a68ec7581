/*
 * Sends the viewer's new name or avatar to the service and reads the answer into the app's types.
 * The local refusals of uploadAvatar are ApiExceptions with a code and a status, so a caller
 * handles them in the same way as a refusal by the service.
 */
#include "data/account/me_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"
#include "data/account/image_signature.h"

namespace tavirelo {

using network::ApiException;

QCoro::Task<AppUser> MeRepository::patch(QString name) {
    const QJsonObject body{{QStringLiteral("name"), name.trimmed()}};
    const QJsonObject answer = co_await api_->patch(QStringLiteral("/me"), body);
    co_return AppUser::fromJson(answer.value(QLatin1String("user")));
}

QCoro::Task<QString> MeRepository::uploadAvatar(QByteArray bytes) {
    if (bytes.isEmpty()) throw ApiException(QStringLiteral("NO_FILE"), QStringLiteral("Chưa chọn ảnh."), 400);
    // The limit itself is allowed: 2097152 bytes pass, one more is refused.
    if (bytes.size() > kLargestAvatar) {
        throw ApiException(QStringLiteral("FILE_TOO_LARGE"), QStringLiteral("Ảnh quá lớn, tối đa 2 MB."), 413);
    }
    if (!hasImageSignature(bytes)) {
        throw ApiException(QStringLiteral("UNSUPPORTED_IMAGE"), QStringLiteral("Chỉ nhận ảnh JPEG, PNG hoặc WebP."), 415);
    }
    network::MultipartForm form;
    // This moves `bytes` away, so checks that read it have to stay above.
    form.parts.append({QByteArrayLiteral("file"), std::move(bytes), QString(), QByteArrayLiteral("application/octet-stream")});
    const QJsonObject answer = co_await api_->post(QStringLiteral("/me/avatar"), std::move(form));
    co_return account_json::jStr(answer.value(QLatin1String("avatar")));
}

}  // namespace tavirelo
