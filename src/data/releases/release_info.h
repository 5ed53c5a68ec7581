#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// The platforms the service publishes releases for. GNU dialects (and moc) predefine "linux" as a macro;
// the value keeps its name.
#pragma push_macro("linux")
#undef linux
enum class ReleasePlatform { android, androidTv, windows, macos, linux };
#pragma pop_macro("linux")

// The text sent to the service: "android", "android-tv", "windows", "macos", "linux".
QString releasePlatformName(ReleasePlatform platform);

// The service's answer about the latest release for a platform.
struct ReleaseInfo {
    Q_GADGET
    Q_PROPERTY(QString platform MEMBER platform CONSTANT)
    Q_PROPERTY(QString releasePlatform MEMBER releasePlatform CONSTANT)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(qint64 buildNumber MEMBER buildNumber CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString sha256 MEMBER sha256 CONSTANT)
    Q_PROPERTY(qint64 sizeBytes MEMBER sizeBytes CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(bool updateAvailable MEMBER updateAvailable CONSTANT)
    Q_PROPERTY(bool mandatory MEMBER mandatory CONSTANT)

public:
    QString platform;
    QString releasePlatform;
    QString version;  // shown to the user
    qint64 buildNumber = 0;  // compared with the installed build
    QString url;     // the installer file
    QString sha256;  // the installer's expected SHA-256, hexadecimal
    qint64 sizeBytes = 0;
    QString notes;  // release notes shown to the user
    bool updateAvailable = false;  // only the JSON boolean true counts
    bool mandatory = false;        // only the JSON boolean true counts

    static ReleaseInfo fromJson(const QJsonObject& json);

    // The installer can be fetched and checked: its hash, white space trimmed, is 64 hexadecimal digits
    // and its address is https with a host and no user info or fragment.
    bool hasVerifiableInstaller() const { return !downloadProblem().has_value(); }
    // Why the installer cannot be fetched safely (the Vietnamese reason, hash first), or nothing.
    std::optional<QString> downloadProblem() const;

    friend bool operator==(const ReleaseInfo&, const ReleaseInfo&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::ReleaseInfo)
