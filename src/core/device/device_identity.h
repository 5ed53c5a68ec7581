#pragma once

// How the service knows this installation: a random device id kept in the secure store, the program's
// version, and the computer's name and system version. Loaded once by the entry routine, before the
// provider scope exists, and installed in deviceIdentityProvider.
//
//     DeviceIdentity identity = co_await DeviceIdentity::load(store);   // throws DeviceIdentityException
//     request.setRawHeader("User-Agent", identity.userAgent().toUtf8());
//     body["device"] = identity.toApiJson();

#include "core/layout/app_layout.h"
#include "core/storage/secure_store.h"
#include "platform/host_device_info.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tavirelo::device {

// The program's version as the platform reports it for the running program.
struct AppVersionInfo {
    QString version;    // "1.0.59"
    QString buildText;  // "60"
};
AppVersionInfo runningAppVersion();

// What the computer says about itself; nothing when it cannot answer.
using HostDeviceInfoSource = std::function<std::optional<platform::HostDeviceInfo>()>;

// Loading the identity failed: the secure store, or the system's answers. The message is Vietnamese and
// says which, for the start-up error page; `cause` is the failure underneath (the store's own error, which
// may name its file), for the diagnostic line only.
class DeviceIdentityException : public Exception {
public:
    explicit DeviceIdentityException(QString message, QString cause = {})
        : Exception(std::move(message)), cause_(std::move(cause)) {}
    const QString& cause() const { return cause_; }
    QString toString() const override {
        return QStringLiteral("DeviceIdentityException: ") + message()
               + (cause_.isEmpty() ? QString() : QStringLiteral(" (") + cause_ + QLatin1Char(')'));
    }

private:
    QString cause_;
};

struct DeviceIdentity {
    Q_GADGET
    Q_PROPERTY(QString deviceId MEMBER deviceId)
    Q_PROPERTY(QString platform MEMBER platform)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString appVersion MEMBER appVersion)
    Q_PROPERTY(int buildNumber MEMBER buildNumber)
    Q_PROPERTY(QString osVersion MEMBER osVersion)
    Q_PROPERTY(QString userAgent READ userAgent)

public:
    static inline const QString kDeviceIdKey = QStringLiteral("device_id_v1");
    static constexpr int kNewIdLength = 16;
    static constexpr int kNameMaxLength = 60;

    QString deviceId;
    layout::DeviceKind kind = layout::DeviceKind::desktop;
    QString platform;    // "windows"
    QString name;        // the cleaned computer name, possibly empty
    QString appVersion;
    int buildNumber = 0;  // 0 when the reported build text is not a whole number
    QString osVersion;    // "Windows 10.0.22631"

    bool operator==(const DeviceIdentity&) const = default;

    // "TAVIRELO/1.4.2 (windows; Windows 10.0.22631)", folded to ASCII.
    QString userAgent() const;
    // The "device" record of sign-in and registration.
    QJsonObject toApiJson() const;

    // In order: the device id, the program's version, the computer's answers.
    static QCoro::Task<DeviceIdentity> load(storage::SecureStore& store,
                                            AppVersionInfo version = runningAppVersion(),
                                            HostDeviceInfoSource readDeviceInfo = platform::readHostDeviceInfo);
    // The stored id when it is valid, else a new one, written (and awaited) under kDeviceIdKey.
    static QCoro::Task<QString> loadOrCreateDeviceId(storage::SecureStore& store);
    // 16 characters drawn uniformly from A-Z, a-z and 0-9 by the secure random source.
    static QString generateDeviceId();
    // 16 to 64 characters of A-Z, a-z, 0-9, "_" and "-".
    static bool isValidDeviceId(const QString& id);
    // Without control characters (U+0000 to U+001F, U+007F), trimmed, at most 60 UTF-16 units.
    static QString cleanName(const QString& text);
    // "Windows 10.0.22631" (on Linux builds, "Linux 6.1.0").
    static QString osVersionText(const platform::HostDeviceInfo& info);
};

// Has no value of its own: the entry routine installs the loaded identity.
inline const auto deviceIdentityProvider = Provider<DeviceIdentity>("deviceIdentityProvider", mustOverride);

}  // namespace tavirelo::device
