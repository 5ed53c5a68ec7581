/*
 * Reads a release description from JSON and decides whether its download can be used. Parsing
 * accepts whatever the answer holds, so a bad checksum or address shows up only when
 * downloadProblem is asked. That check returns the first problem as a text for the user, or none
 * when both the checksum and the address pass.
 */
#include "data/releases/release_info.h"

#include "core/config/https_urls.h"
#include "data/account/account_json.h"

#include <algorithm>

#pragma push_macro("linux")
#undef linux

namespace tavirelo {

using namespace account_json;

namespace {

// Compares ASCII ranges only, so digits of other scripts do not count.
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A SHA-256 digest has 32 bytes, two hex digits each. The size test also rejects an empty text,
// for which all_of alone would be true.
bool isSha256Hex(const QString& text) {
    return text.size() == 64 && std::all_of(text.cbegin(), text.cend(), isHexDigit);
}

}  // namespace

QString releasePlatformName(ReleasePlatform platform) {
    switch (platform) {
    case ReleasePlatform::android:
        return QStringLiteral("android");
    case ReleasePlatform::androidTv:
        return QStringLiteral("android-tv");
    case ReleasePlatform::windows:
        return QStringLiteral("windows");
    case ReleasePlatform::macos:
        return QStringLiteral("macos");
    // Some compilers predefine linux as a macro with the value 1, which would break this
    // enumerator's name; hence the undef above, restored at the end.
    case ReleasePlatform::linux:
        return QStringLiteral("linux");
    }
    return {};
}

ReleaseInfo ReleaseInfo::fromJson(const QJsonObject& json) {
    ReleaseInfo release;
    release.platform = jStr(json.value(QLatin1String("platform")));
    release.releasePlatform = jStr(json.value(QLatin1String("releasePlatform")));
    release.version = jStr(json.value(QLatin1String("version")));
    release.buildNumber = jInt(json.value(QLatin1String("buildNumber")));
    release.url = jStr(json.value(QLatin1String("url")));
    release.sha256 = jStr(json.value(QLatin1String("sha256")));
    release.sizeBytes = jInt(json.value(QLatin1String("sizeBytes")));
    release.notes = jStr(json.value(QLatin1String("notes")));
    release.updateAvailable = jFlag(json.value(QLatin1String("updateAvailable")));
    release.mandatory = jFlag(json.value(QLatin1String("mandatory")));
    return release;
}

std::optional<QString> ReleaseInfo::downloadProblem() const {
    // Checked before the address, so a release that fails both reports only the checksum.
    // Surrounding whitespace is tolerated here, but the stored field keeps it.
    if (!isSha256Hex(sha256.trimmed())) return QStringLiteral("Bản cập nhật thiếu mã kiểm sha256 hợp lệ.");
    if (!config::parseHttpsUrl(url)) return QStringLiteral("Địa chỉ tải bản cập nhật không hợp lệ (phải là https).");
    return std::nullopt;
}

}  // namespace tavirelo

#pragma pop_macro("linux")
