#pragma once

// The viewer's app settings: twenty named choices, each stored as one text under "settings.<name>.v1" in the
// key-value database, and the immutable snapshot of them that every reader sees. A snapshot holds only the
// settings found in storage or set since; every other setting reads as its key's default.
//
//     const AppSettings settings = scope.read(appSettingsValueProvider);
//     if (settings.trueHdr()) ...;
//     const AppSettings changed = settings.withValue(settingKeys::trueHdr, false);

#include "core/player/player_contract.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace tavirelo::settings {

// The choices of the enumerated settings, in the order option lists show them.
enum class PreferredAudio { original, dub };
enum class DefaultQuality { automatic, sdr, hq, hdr, dv };
enum class FrameRateMatch { deviceDefault, on, off };
enum class MeteredAskAgain { everyEpisode, everyLaunch };

// What an enumerated choice is stored as and what rows show (FrameRateMatch has neither).
QString storageCode(PreferredAudio value);
QString storageCode(DefaultQuality value);
QString storageCode(MeteredAskAgain value);
QString label(PreferredAudio value);
QString label(DefaultQuality value);
QString label(MeteredAskAgain value);
// Every value of an enumeration, in declaration order.
template <typename E>
QList<E> allValues();

using SettingValue = std::variant<bool, int, PreferredAudio, DefaultQuality, FrameRateMatch, MeteredAskAgain>;

// "true", "12", "PreferredAudio.original".
QString settingValueText(const SettingValue& value);

// The constant descriptor of one setting: its name, default and the codec of its stored text.
class SettingKey {
public:
    using Encoder = QString (*)(const SettingValue&);
    using Decoder = std::optional<SettingValue> (*)(const QString&);

    SettingKey(QString name, SettingValue defaultValue, Encoder encoder, Decoder decoder)
        : name_(std::move(name)), default_(std::move(defaultValue)), encoder_(encoder), decoder_(decoder) {}

    const QString& name() const { return name_; }
    const SettingValue& defaultValue() const { return default_; }
    // "settings." + name + ".v1".
    QString storageKey() const;
    QString encode(const SettingValue& value) const { return encoder_(value); }
    // The stored text's value, or the default when the text is not one this setting stores.
    SettingValue decode(const QString& text) const;
    // Whether the value has this setting's type.
    bool accepts(const SettingValue& value) const { return value.index() == default_.index(); }
    // "SettingKey(" + name + ")".
    QString toString() const;

private:
    QString name_;
    SettingValue default_;
    Encoder encoder_;
    Decoder decoder_;
};

namespace settingKeys {
extern const SettingKey preferredAudio;
extern const SettingKey defaultQuality;
extern const SettingKey autoplayNext;
extern const SettingKey skipIntro;
extern const SettingKey matchFrameRate;
extern const SettingKey trueHdr;
extern const SettingKey audioPassthrough;
extern const SettingKey preferHighFrameRate;
extern const SettingKey decodeUhdFailed;
extern const SettingKey gestureSeekStepSec;
extern const SettingKey gestureVolume;
extern const SettingKey gestureBrightness;
extern const SettingKey gestureHoldSpeed;
extern const SettingKey gestureGuideSeen;
extern const SettingKey meteredWarning;
extern const SettingKey meteredAskAgain;
extern const SettingKey wifiOnlyDownloads;
extern const SettingKey autoDeleteWatched;
extern const SettingKey vipReminderDialog;
extern const SettingKey systemNotifications;

// The twenty keys in the order of loading and of comparison.
const QList<const SettingKey*>& all();
}  // namespace settingKeys

// An immutable snapshot of the settings. Two snapshots are equal when every setting reads the same, so one
// that holds a default explicitly equals one without it.
class AppSettings {
public:
    AppSettings() = default;

    // The stored or set value of the key when it has the key's type, else the key's default.
    SettingValue get(const SettingKey& key) const;
    template <typename T>
    T get(const SettingKey& key) const {
        return std::get<T>(get(key));
    }
    // A copy in which the key holds the value.
    AppSettings withValue(const SettingKey& key, SettingValue value) const;

    PreferredAudio preferredAudio() const { return get<PreferredAudio>(settingKeys::preferredAudio); }
    DefaultQuality defaultQuality() const { return get<DefaultQuality>(settingKeys::defaultQuality); }
    bool autoplayNext() const { return get<bool>(settingKeys::autoplayNext); }
    bool skipIntro() const { return get<bool>(settingKeys::skipIntro); }
    FrameRateMatch matchFrameRate() const { return get<FrameRateMatch>(settingKeys::matchFrameRate); }
    bool trueHdr() const { return get<bool>(settingKeys::trueHdr); }
    bool audioPassthrough() const { return get<bool>(settingKeys::audioPassthrough); }
    bool preferHighFrameRate() const { return get<bool>(settingKeys::preferHighFrameRate); }
    bool decode4kFailed() const { return get<bool>(settingKeys::decodeUhdFailed); }
    bool meteredWarning() const { return get<bool>(settingKeys::meteredWarning); }
    MeteredAskAgain meteredAskAgain() const { return get<MeteredAskAgain>(settingKeys::meteredAskAgain); }
    bool wifiOnlyDownloads() const { return get<bool>(settingKeys::wifiOnlyDownloads); }
    bool autoDeleteWatched() const { return get<bool>(settingKeys::autoDeleteWatched); }
    bool vipReminderDialog() const { return get<bool>(settingKeys::vipReminderDialog); }
    bool systemNotifications() const { return get<bool>(settingKeys::systemNotifications); }

    // The seek step and the three gesture switches of the player.
    player::PlayerGestureSettings playerGestures() const;
    // Frame-rate matching: on and off as set, the device's default otherwise.
    bool matchFrameRateFor(bool deviceDefault) const;

    // "AppSettings(preferredAudio: PreferredAudio.original, ...)" over the twenty effective values.
    QString toString() const;
    friend bool operator==(const AppSettings& a, const AppSettings& b);

private:
    QHash<QString, SettingValue> values_;
};

size_t qHash(const AppSettings& settings, size_t seed = 0);

}  // namespace tavirelo::settings
