/*
 * Preferences travel as text: each setter formats its value and passes it to the store's write,
 * and each getter reads it back and replaces unusable text with none or a default. Range checks
 * sit on the reading side, so a stored number may lie outside what its getter returns.
 * DbStoryPrefs catches exceptions in both directions, which is why the typed methods handle no
 * failures and a failed read looks like a missing key.
 */
#include "data/story/story_prefs.h"

#include "core/db/app_database.h"
#include "data/format/formatting.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>
#include <QtCore/QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavirelo {

namespace {

constexpr double kSmallestFontSize = 14.0;
constexpr double kLargestFontSize = 28.0;
constexpr std::array kRates{0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
const QString kReservedVoiceSlug = QStringLiteral("preferred");

// Clearing the preferred voice stores the empty text, so it has to read back like a missing key.
std::optional<QString> nonEmpty(std::optional<QString> text) {
    if (text && text->isEmpty()) return std::nullopt;
    return text;
}

std::optional<double> parseNumber(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    bool ok = false;
    const double number = text->trimmed().toDouble(&ok);
    if (!ok || std::isnan(number)) return std::nullopt;
    return number;
}

}  // namespace

QCoro::Task<std::optional<QString>> DbStoryPrefs::read(QString key) {
    try {
        co_return co_await database_->getValue(key);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> DbStoryPrefs::write(QString key, QString value) {
    try {
        co_await database_->setValue(key, value);
    } catch (...) {
        qWarning().noquote() << "story: không lưu được" << key << describeError(std::current_exception());
    }
}

double clampStoryFontSize(double size) {
    return std::clamp(size, kSmallestFontSize, kLargestFontSize);
}

QCoro::Task<std::optional<QString>> StoryPrefsX::preferredVoice() {
    co_return nonEmpty(co_await prefs_->read(kPreferredVoiceKey));
}

QCoro::Task<> StoryPrefsX::setPreferredVoice(std::optional<QString> voice) {
    co_await prefs_->write(kPreferredVoiceKey, voice.value_or(QString()));
}

QString StoryPrefsX::voiceKey(const QString& slug) {
    return QStringLiteral("story.voice.") + slug + QStringLiteral(".v1");
}

QCoro::Task<std::optional<QString>> StoryPrefsX::voice(QString slug) {
    // Without this check the general preferred voice would pass for a choice made for this story.
    if (slug == kReservedVoiceSlug) co_return std::nullopt;
    co_return nonEmpty(co_await prefs_->read(voiceKey(slug)));
}

QCoro::Task<> StoryPrefsX::setVoice(QString slug, QString voice) {
    if (slug == kReservedVoiceSlug) {
        qWarning().noquote() << "story: không lưu giọng đọc cho truyện" << slug << "(trùng khoá giọng ưa thích)";
        co_return;
    }
    co_await prefs_->write(voiceKey(slug), voice);
}

QString StoryPrefsX::lastKey(const QString& slug) {
    return QStringLiteral("story.last.") + slug + QStringLiteral(".v1");
}

QCoro::Task<std::optional<qint64>> StoryPrefsX::lastChapter(QString slug) {
    const std::optional<QString> stored = co_await prefs_->read(lastKey(slug));
    if (!stored) co_return std::nullopt;
    bool ok = false;
    const qint64 n = stored->trimmed().toLongLong(&ok);
    // Chapters count from 1: " 12 " gives 12, while "0", "-3" and "12.5" give none.
    if (!ok || n < 1) co_return std::nullopt;
    co_return n;
}

QCoro::Task<> StoryPrefsX::setLastChapter(QString slug, qint64 n) {
    co_await prefs_->write(lastKey(slug), QString::number(n));
}

QCoro::Task<double> StoryPrefsX::fontSize() {
    const std::optional<double> stored = parseNumber(co_await prefs_->read(kFontSizeKey));
    co_return clampStoryFontSize(stored.value_or(kDefaultFontSize));
}

// 16.5 is stored as 17; 40 is stored as it is and comes back from fontSize as 28.
QCoro::Task<> StoryPrefsX::setFontSize(double size) {
    co_await prefs_->write(kFontSizeKey, QString::number(roundHalfAwayFromZero(size)));
}

QCoro::Task<double> StoryPrefsX::rate() {
    const std::optional<double> stored = parseNumber(co_await prefs_->read(kRateKey));
    // Exact comparison works because double holds each of these rates without rounding; a stored
    // "1.1" falls back to 1.0.
    if (stored && std::find(kRates.cbegin(), kRates.cend(), *stored) != kRates.cend()) co_return *stored;
    co_return kDefaultRate;
}

QCoro::Task<> StoryPrefsX::setRate(double rate) {
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    // The shortest form of 1.0 is "1", which becomes "1.0". Exponent forms such as "1e+20" and
    // non-finite values get no suffix, which would make them unparsable.
    if (std::isfinite(rate) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QLatin1String(".0");
    }
    co_await prefs_->write(kRateKey, text);
}

QCoro::Task<bool> StoryPrefsX::autoNext() {
    const std::optional<QString> stored = co_await prefs_->read(kAutoNextKey);
    // An empty optional differs from any text, so a missing or unreadable value means yes.
    co_return stored != QLatin1String("false");
}

QCoro::Task<> StoryPrefsX::setAutoNext(bool on) {
    co_await prefs_->write(kAutoNextKey, on ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace tavirelo
