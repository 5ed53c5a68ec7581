/*
 * Builds the record that identifies this installation and puts it into the two forms sent out, a
 * user agent line and a JSON object. load() is the way in: it gets the device id from the secure
 * store, making and storing one if needed, then parses the build text and asks the computer for
 * its name and system version. The failures it handles come out as DeviceIdentityException.
 */
#include "core/device/device_identity.h"

#include "core/device/ascii_header_value.h"
#include "core/device/host_os.h"

#include <QtCore/QRegularExpression>

#include <openssl/rand.h>

namespace tavirelo::device {
namespace {

const QString kIdAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

}  // namespace

AppVersionInfo runningAppVersion() {
    // Both macros have to expand to string literals, as QStringLiteral accepts nothing else.
    return {QStringLiteral(TAVIRELO_VERSION), QStringLiteral(TAVIRELO_BUILD_NUMBER)};
}

QString DeviceIdentity::userAgent() const {
    // The three-value arg() fills the markers in one pass, so a "%2" inside a value would stay as
    // text.
    return asciiHeaderValue(QStringLiteral("TAVIRELO/%1 (%2; %3)").arg(appVersion, platform, osVersion));
}

QJsonObject DeviceIdentity::toApiJson() const {
    // osVersion and buildNumber are not in this record; of the two, userAgent() carries osVersion.
    return {{QStringLiteral("deviceId"), deviceId},
            {QStringLiteral("type"), QStringLiteral("desktop")},
            {QStringLiteral("platform"), platform},
            {QStringLiteral("name"), name},
            {QStringLiteral("appVersion"), appVersion}};
}

QCoro::Task<DeviceIdentity> DeviceIdentity::load(storage::SecureStore& store, AppVersionInfo version,
                                                 HostDeviceInfoSource readDeviceInfo) {
    QString deviceId;
    try {
        QCoro::Task<QString> loading = loadOrCreateDeviceId(store);
        deviceId = co_await std::move(loading);
    } catch (const DeviceIdentityException&) {
        // Passed on unchanged, so that the message about the random source from generateDeviceId()
        // is not replaced by the one about the store below.
        throw;
    } catch (...) {
        throw DeviceIdentityException(QStringLiteral("Không đọc hoặc ghi được mã thiết bị trong kho bảo mật."),
                                      describeError(std::current_exception()));
    }
    bool isNumber = false;
    const int buildNumber = version.buildText.toInt(&isNumber);
    const std::optional<platform::HostDeviceInfo> info = readDeviceInfo();
    // By now a new device id has already been written, so a failure here does not lose it: the
    // next load finds it in the store.
    if (!info) throw DeviceIdentityException(QStringLiteral("Không đọc được tên máy và phiên bản hệ điều hành."));
    // The values follow the member order of DeviceIdentity. Most of them are QString, so two
    // swapped lines would still compile.
    co_return DeviceIdentity{deviceId,
                             layout::DeviceKind::desktop,
                             hostOsName(hostOsOf()),
                             cleanName(QString::fromStdWString(info->computerName)),
                             version.version,
                             isNumber ? buildNumber : 0,
                             osVersionText(*info)};
}

QCoro::Task<QString> DeviceIdentity::loadOrCreateDeviceId(storage::SecureStore& store) {
    QCoro::Task<std::optional<QString>> reading = store.read(kDeviceIdKey);
    const std::optional<QString> stored = co_await std::move(reading);
    // A stored text that fails the check is treated like a missing one and is overwritten below
    // under the same key.
    if (stored && isValidDeviceId(*stored)) co_return *stored;
    const QString id = generateDeviceId();
    QCoro::Task<> writing = store.write(kDeviceIdKey, id);
    // Awaited before the id is returned, so an exception from the write keeps an unsaved id from
    // being used.
    co_await std::move(writing);
    co_return id;
}

QString DeviceIdentity::generateDeviceId() {
    // Bytes at or above 248 (= 4 × 62) are drawn again, so that every character is equally likely.
    constexpr int kUnbiasedLimit = 248;
    QString id;
    // One batch of 32 bytes usually yields the 16 characters; another is drawn when too many bytes
    // were rejected.
    while (id.size() < kNewIdLength) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            throw DeviceIdentityException(QStringLiteral("Không tạo được mã thiết bị: thiếu nguồn số ngẫu nhiên."));
        }
        for (unsigned char byte : bytes) {
            // Byte 0 gives "A", 61 gives "9" and 62 gives "A" again. Without the limit, bytes 248
            // to 255 would give "A" to "H" a fifth chance in 256 where the other characters have
            // four. Bytes left over after the 16th character are dropped.
            if (byte < kUnbiasedLimit && id.size() < kNewIdLength) id += kIdAlphabet[byte % kIdAlphabet.size()];
        }
    }
    return id;
}

bool DeviceIdentity::isValidDeviceId(const QString& id) {
    // Anchored at the very end: "$" alone would let a trailing line feed through.
    static const QRegularExpression valid(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{16,64}")));
    return valid.match(id).hasMatch();
}

QString DeviceIdentity::cleanName(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        // Letters outside ASCII stay, since the name goes into the JSON record and not into the
        // user agent.
        if (c.unicode() > 0x1F && c.unicode() != 0x7F) kept += c;
    }
    // Trimmed before the cut, so leading blanks do not use up the 60 units.
    return kept.trimmed().left(kNameMaxLength);
}

QString DeviceIdentity::osVersionText(const platform::HostDeviceInfo& info) {
    const QString system = hostOsOf() == HostOs::windows ? QStringLiteral("Windows") : QStringLiteral("Linux");
    return QStringLiteral("%1 %2.%3.%4").arg(system).arg(info.majorVersion).arg(info.minorVersion).arg(info.buildNumber);
}

}  // namespace tavirelo::device
