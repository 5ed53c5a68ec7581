/*
 * Turns settings into text and back, and answers what a snapshot reads for each key. Enumerated
 * choices take their codes, names and labels from one table per enumeration, while switches and
 * the seek step have codecs of their own. A key object carries the encoder and decoder that fit
 * its type. A snapshot maps key names to values and falls back to the key's default; equality,
 * hash and text form go through that same lookup for the whole key list.
 */
#include "core/settings/app_settings.h"

#include <QtCore/QStringList>

#include <array>

namespace tavirelo::settings {
namespace {

// One choice of an enumerated setting: its name in text forms, its stored code and its row label.
template <typename E>
struct Choice {
    E value;
    const char* name;
    // Texts already in storage depend on it: after a change the old code no longer decodes and the
    // setting reads as its default.
    const char* code;
    const char* label;
};

template <typename E>
struct ChoiceTable;

template <>
struct ChoiceTable<PreferredAudio> {
    static constexpr const char* type = "PreferredAudio";
    static constexpr std::array<Choice<PreferredAudio>, 2> choices{{
        {PreferredAudio::original, "original", "original", "Tiếng gốc"},
        {PreferredAudio::dub, "dub", "dub", "Thuyết minh"},
    }};
};

template <>
struct ChoiceTable<DefaultQuality> {
    static constexpr const char* type = "DefaultQuality";
    static constexpr std::array<Choice<DefaultQuality>, 5> choices{{
        {DefaultQuality::automatic, "auto", "auto", "Tự động"},
        {DefaultQuality::sdr, "sdr", "sdr", "Bản nhẹ (SDR)"},
        {DefaultQuality::hq, "hq", "hq", "Chất lượng cao (HQ)"},
        {DefaultQuality::hdr, "hdr", "hdr", "HDR"},
        {DefaultQuality::dv, "dv", "dv", "Dolby Vision"},
    }};
};

template <>
struct ChoiceTable<MeteredAskAgain> {
    static constexpr const char* type = "MeteredAskAgain";
    // Name and code differ here: everyEpisode prints as "MeteredAskAgain.everyEpisode" but is
    // stored as "episode".
    static constexpr std::array<Choice<MeteredAskAgain>, 2> choices{{
        {MeteredAskAgain::everyEpisode, "everyEpisode", "episode", "Mỗi tập"},
        {MeteredAskAgain::everyLaunch, "everyLaunch", "launch", "Mỗi lần mở app"},
    }};
};

// Frame-rate matching is stored through its own codec: the codes here are what it writes.
template <>
struct ChoiceTable<FrameRateMatch> {
    static constexpr const char* type = "FrameRateMatch";
    // "true" and "false" decode to on and off of this enumeration, not to a bool, because the key
    // selects the decoder.
    static constexpr std::array<Choice<FrameRateMatch>, 3> choices{{
        {FrameRateMatch::deviceDefault, "deviceDefault", "device", ""},
        {FrameRateMatch::on, "on", "true", ""},
        {FrameRateMatch::off, "off", "false", ""},
    }};
};

// Searches the table in order. A value outside it, such as one cast from a number, gets the first
// choice, so the returned reference is valid for any input.
template <typename E>
const Choice<E>& choiceOf(E value) {
    for (const Choice<E>& choice : ChoiceTable<E>::choices)
        if (choice.value == value) return choice;
    return ChoiceTable<E>::choices.front();
}

// The text of a value: "true", "12", "PreferredAudio.original".
struct ValueText {
    QString operator()(bool value) const { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    QString operator()(int value) const { return QString::number(value); }
    template <typename E>
    QString operator()(E value) const {
        return QLatin1String(ChoiceTable<E>::type) + QLatin1Char('.') + QLatin1String(choiceOf(value).name);
    }
};

// Throws std::bad_variant_access when the value holds another type; the caller has to check that
// first, as AppSettingsController::set does with accepts.
QString encodeBool(const SettingValue& value) { return ValueText{}(std::get<bool>(value)); }

// Exact match only: "True" or "1" gives nothing, and SettingKey::decode then falls back to the
// default.
std::optional<SettingValue> decodeBool(const QString& text) {
    if (text == u"true") return true;
    if (text == u"false") return false;
    return std::nullopt;
}

QString encodeSeekStep(const SettingValue& value) { return QString::number(std::get<int>(value)); }

std::optional<SettingValue> decodeSeekStep(const QString& text) {
    bool ok = false;
    const int step = text.toInt(&ok);
    // Only four steps count. "20" parses as a number yet is refused, and "abc" fails in toInt;
    // both end as the key's default of 10.
    if (!ok || (step != 5 && step != 10 && step != 15 && step != 30)) return std::nullopt;
    return step;
}

// The enumerations store their code and read back the first choice whose code is exactly the text.
template <typename E>
QString encodeChoice(const SettingValue& value) {
    return QString::fromUtf8(choiceOf(std::get<E>(value)).code);
}

template <typename E>
std::optional<SettingValue> decodeChoice(const QString& text) {
    for (const Choice<E>& choice : ChoiceTable<E>::choices)
        if (text == QLatin1String(choice.code)) return choice.value;
    return std::nullopt;
}

SettingKey boolKey(const char* name, bool defaultValue) {
    return SettingKey(QLatin1String(name), defaultValue, encodeBool, decodeBool);
}

template <typename E>
SettingKey choiceKey(const char* name, E defaultValue) {
    return SettingKey(QLatin1String(name), defaultValue, encodeChoice<E>, decodeChoice<E>);
}

// Mixes in the variant's index so that equal numbers of different types feed the hash differently:
// false gives 0 and 0, PreferredAudio::original gives 2 and 0.
size_t hashOf(const SettingValue& value, size_t seed) {
    return std::visit([seed, &value](auto v) { return qHashMulti(seed, value.index(), int(v)); }, value);
}

}  // namespace

QString storageCode(PreferredAudio value) { return QString::fromUtf8(choiceOf(value).code); }
QString storageCode(DefaultQuality value) { return QString::fromUtf8(choiceOf(value).code); }
QString storageCode(MeteredAskAgain value) { return QString::fromUtf8(choiceOf(value).code); }
QString label(PreferredAudio value) { return QString::fromUtf8(choiceOf(value).label); }
QString label(DefaultQuality value) { return QString::fromUtf8(choiceOf(value).label); }
QString label(MeteredAskAgain value) { return QString::fromUtf8(choiceOf(value).label); }

template <typename E>
QList<E> allValues() {
    QList<E> values;
    for (const Choice<E>& choice : ChoiceTable<E>::choices) values.append(choice.value);
    return values;
}
// The tables are visible only in this translation unit, so other units link to these
// instantiations; a further enumeration needs its own line here.
template QList<PreferredAudio> allValues<PreferredAudio>();
template QList<DefaultQuality> allValues<DefaultQuality>();
template QList<FrameRateMatch> allValues<FrameRateMatch>();
template QList<MeteredAskAgain> allValues<MeteredAskAgain>();

QString settingValueText(const SettingValue& value) { return std::visit(ValueText{}, value); }

// trueHdr becomes "settings.trueHdr.v1". Renaming a key therefore orphans what was stored under
// the old name.
QString SettingKey::storageKey() const { return QStringLiteral("settings.") + name_ + QStringLiteral(".v1"); }

SettingValue SettingKey::decode(const QString& text) const { return decoder_(text).value_or(default_); }

QString SettingKey::toString() const { return QStringLiteral("SettingKey(") + name_ + QLatin1Char(')'); }

namespace settingKeys {
// Each name is both the snapshot's map key and part of the storage key, so it must be unique.
// Static initializers in other translation units must not count on these objects being ready.
const SettingKey preferredAudio = choiceKey("preferredAudio", PreferredAudio::original);
const SettingKey defaultQuality = choiceKey("defaultQuality", DefaultQuality::automatic);
const SettingKey autoplayNext = boolKey("autoplayNext", true);
const SettingKey skipIntro = boolKey("skipIntro", false);
const SettingKey matchFrameRate = choiceKey("matchFrameRate", FrameRateMatch::deviceDefault);
const SettingKey trueHdr = boolKey("trueHdr", true);
const SettingKey audioPassthrough = boolKey("audioPassthrough", false);
const SettingKey preferHighFrameRate = boolKey("preferHighFrameRate", false);
const SettingKey decodeUhdFailed = boolKey("decodeUhdFailed", false);
const SettingKey gestureSeekStepSec(QStringLiteral("gestureSeekStepSec"), 10, encodeSeekStep, decodeSeekStep);
const SettingKey gestureVolume = boolKey("gestureVolume", true);
const SettingKey gestureBrightness = boolKey("gestureBrightness", true);
const SettingKey gestureHoldSpeed = boolKey("gestureHoldSpeed", true);
const SettingKey gestureGuideSeen = boolKey("gestureGuideSeen", false);
const SettingKey meteredWarning = boolKey("meteredWarning", true);
const SettingKey meteredAskAgain = choiceKey("meteredAskAgain", MeteredAskAgain::everyEpisode);
const SettingKey wifiOnlyDownloads = boolKey("wifiOnlyDownloads", true);
const SettingKey autoDeleteWatched = boolKey("autoDeleteWatched", false);
const SettingKey vipReminderDialog = boolKey("vipReminderDialog", true);
const SettingKey systemNotifications = boolKey("systemNotifications", true);

// A key left out of this list is not loaded, compared, hashed or printed. The list holds addresses
// of the constants above and is built at the first call.
const QList<const SettingKey*>& all() {
    static const QList<const SettingKey*> keys{
        &preferredAudio, &defaultQuality,     &autoplayNext,      &skipIntro,       &matchFrameRate,
        &trueHdr,        &audioPassthrough,   &preferHighFrameRate, &decodeUhdFailed, &gestureSeekStepSec,
        &gestureVolume,  &gestureBrightness,  &gestureHoldSpeed,  &gestureGuideSeen, &meteredWarning,
        &meteredAskAgain, &wifiOnlyDownloads, &autoDeleteWatched, &vipReminderDialog, &systemNotifications};
    return keys;
}
}  // namespace settingKeys

SettingValue AppSettings::get(const SettingKey& key) const {
    const auto found = values_.constFind(key.name());
    // withValue stores without a type check, so a mismatch is caught here: trueHdr holding the int
    // 1 reads as its default, true.
    if (found != values_.constEnd() && key.accepts(*found)) return *found;
    return key.defaultValue();
}

AppSettings AppSettings::withValue(const SettingKey& key, SettingValue value) const {
    // The hash is implicitly shared, so this copy is cheap; the insert detaches it and leaves the
    // original snapshot untouched.
    AppSettings copy = *this;
    copy.values_.insert(key.name(), std::move(value));
    return copy;
}

player::PlayerGestureSettings AppSettings::playerGestures() const {
    // The values are positional, and the three switches are all bool, so a swapped pair would
    // still compile.
    return player::PlayerGestureSettings{get<int>(settingKeys::gestureSeekStepSec),
                                         get<bool>(settingKeys::gestureVolume),
                                         get<bool>(settingKeys::gestureBrightness),
                                         get<bool>(settingKeys::gestureHoldSpeed)};
}

bool AppSettings::matchFrameRateFor(bool deviceDefault) const {
    switch (matchFrameRate()) {
    case FrameRateMatch::on: return true;
    case FrameRateMatch::off: return false;
    case FrameRateMatch::deviceDefault: break;
    }
    return deviceDefault;
}

QString AppSettings::toString() const {
    QStringList pairs;
    for (const SettingKey* key : settingKeys::all())
        pairs.append(key->name() + QStringLiteral(": ") + settingValueText(get(*key)));
    return QStringLiteral("AppSettings(") + pairs.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool operator==(const AppSettings& a, const AppSettings& b) {
    // Compares effective values, not the maps: a snapshot with trueHdr set to true equals an empty
    // one, since true is the default.
    for (const SettingKey* key : settingKeys::all())
        if (a.get(*key) != b.get(*key)) return false;
    return true;
}

size_t qHash(const AppSettings& settings, size_t seed) {
    // Reads through get as the comparison does, so equal snapshots hash equally. Each result seeds
    // the next, which makes the hash depend on the order of the list.
    for (const SettingKey* key : settingKeys::all()) seed = hashOf(settings.get(*key), seed);
    return seed;
}

}  // namespace tavirelo::settings
