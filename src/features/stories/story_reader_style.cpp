/*
 * Turns the reader's four choices (font face, weight, theme and text colour) into labels, fonts
 * and colours, and carries them between enums, the store and QML. The enum key is the common form:
 * storedName() writes it and parseStoredName() reads it, for the preferences, the style map and
 * the option lists alike. body() and title() join the choices into a text style, while
 * StoryReaderLook offers the options and a resolved preview to QML. Unknown or missing names fall
 * back to the enum's zero value, so a stored style reads as a complete one.
 */
#include "features/stories/story_reader_style.h"

#include <QtCore/QMetaEnum>
#include <QtGui/QFontDatabase>

namespace tavirelo {

using namespace Qt::StringLiterals;

QString label(StoryFontFace face) {
    // Without a default case, a compiler that checks switches can point out a face added without a
    // label; the return after it covers values outside the enum.
    switch (face) {
    case StoryFontFace::macDinh: return u"Mặc định"_s;
    case StoryFontFace::serif: return u"Có chân"_s;
    case StoryFontFace::laXanh: return u"UVN La Xanh"_s;
    case StoryFontFace::donCach: return u"Đơn cách"_s;
    }
    return {};
}

QString label(StoryFontWeight weight) {
    switch (weight) {
    case StoryFontWeight::thuong: return u"Thường"_s;
    case StoryFontWeight::vua: return u"Vừa"_s;
    case StoryFontWeight::dam: return u"Đậm"_s;
    }
    return {};
}

QString label(StoryReaderTheme theme) {
    switch (theme) {
    case StoryReaderTheme::toi: return u"Tối"_s;
    case StoryReaderTheme::den: return u"Đen"_s;
    case StoryReaderTheme::sepia: return u"Giấy"_s;
    case StoryReaderTheme::sang: return u"Sáng"_s;
    case StoryReaderTheme::xanh: return u"Xanh dịu"_s;
    }
    return {};
}

QString label(StoryTextColor color) {
    switch (color) {
    case StoryTextColor::theoNen: return u"Theo nền"_s;
    case StoryTextColor::trang: return u"Trắng"_s;
    case StoryTextColor::xam: return u"Xám"_s;
    case StoryTextColor::den: return u"Đen"_s;
    case StoryTextColor::nau: return u"Nâu"_s;
    case StoryTextColor::vang: return u"Vàng"_s;
    case StoryTextColor::xanh: return u"Xanh lá"_s;
    }
    return {};
}

// The order is the preference, since installedFamily() takes the first family the machine has: the
// wanted face comes first and a generic name last.
QStringList families(StoryFontFace face) {
    switch (face) {
    case StoryFontFace::macDinh: return {u"BeVietnamPro"_s};
    case StoryFontFace::serif: return {u"Georgia"_s, u"Noto Serif"_s, u"Times New Roman"_s, u"DejaVu Serif"_s, u"serif"_s};
    // A face not every machine has: the serifs Windows and Linux ship.
    case StoryFontFace::laXanh:
        return {u"UVN La Xanh"_s, u"Noto Serif"_s, u"Georgia"_s, u"Times New Roman"_s, u"DejaVu Serif"_s, u"serif"_s};
    case StoryFontFace::donCach:
        return {u"Consolas"_s, u"Roboto Mono"_s, u"Menlo"_s, u"Courier New"_s, u"DejaVu Sans Mono"_s, u"monospace"_s};
    }
    return {};
}

QString installedFamily(StoryFontFace face) {
    const QStringList list = families(face);
    const QStringList installed = QFontDatabase::families();
    // For laXanh on a machine with Georgia and Times New Roman but neither UVN La Xanh nor Noto
    // Serif, this returns "Georgia". If nothing matches, last() needs a non-empty list, so a new
    // face must have at least one family.
    for (const QString& family : list)
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    return list.last();  // a generic name the font system maps itself
}

// The numbers are on Qt's font weight scale, where 400 is normal, 500 medium and 700 bold.
int fontWeight(StoryFontWeight weight) {
    switch (weight) {
    case StoryFontWeight::thuong: return 400;
    case StoryFontWeight::vua: return 500;
    case StoryFontWeight::dam: return 700;
    }
    return 400;
}

StoryThemeColors colors(StoryReaderTheme theme) {
    // fromRgb() reads 0xRRGGBB and makes the colour opaque, so the literals need no alpha byte. In
    // each theme the title stands out from the background more than the body does.
    switch (theme) {
    case StoryReaderTheme::toi: return {QColor::fromRgb(0x0A0F0C), QColor::fromRgb(0xB8C1BA), QColor::fromRgb(0xF4F2ED)};
    case StoryReaderTheme::den: return {QColor::fromRgb(0x000000), QColor::fromRgb(0xCFCFCF), QColor::fromRgb(0xFFFFFF)};
    case StoryReaderTheme::sepia: return {QColor::fromRgb(0xF4ECD8), QColor::fromRgb(0x433422), QColor::fromRgb(0x2B2013)};
    case StoryReaderTheme::sang: return {QColor::fromRgb(0xFAFAFA), QColor::fromRgb(0x222222), QColor::fromRgb(0x000000)};
    case StoryReaderTheme::xanh: return {QColor::fromRgb(0xDCE8D8), QColor::fromRgb(0x2D3B2B), QColor::fromRgb(0x1B281A)};
    }
    return {};
}

std::optional<QColor> color(StoryTextColor textColor) {
    switch (textColor) {
    // None means that body() and title() each take the theme's own colour; any other choice gives
    // both the same colour.
    case StoryTextColor::theoNen: return std::nullopt;
    case StoryTextColor::trang: return QColor::fromRgb(0xFFFFFF);
    case StoryTextColor::xam: return QColor::fromRgb(0xB8B8B8);
    case StoryTextColor::den: return QColor::fromRgb(0x111111);
    case StoryTextColor::nau: return QColor::fromRgb(0x5B4636);
    case StoryTextColor::vang: return QColor::fromRgb(0xE8C766);
    case StoryTextColor::xanh: return QColor::fromRgb(0x9BD08A);
    }
    return std::nullopt;
}

// StoryFontFace::serif gives "serif". Renaming an enumerator therefore changes the stored form,
// and settings saved under the old name read as the default.
template <typename E>
QString storedName(E value) {
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

template <typename E>
std::optional<E> parseStoredName(const QString& name) {
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    // The match is exact, case included: "Sepia" is none, "sepia" is the theme.
    for (int i = 0; i < meta.keyCount(); ++i)
        if (name == QLatin1String(meta.key(i)))
            return E(meta.value(i));
    return std::nullopt;
}

// The template bodies are in this source file, so other sources can link only against the enums
// listed here; a new stored enum needs both of its lines.
template QString storedName(StoryFontFace);
template QString storedName(StoryFontWeight);
template QString storedName(StoryReaderTheme);
template QString storedName(StoryTextColor);
template std::optional<StoryFontFace> parseStoredName(const QString&);
template std::optional<StoryFontWeight> parseStoredName(const QString&);
template std::optional<StoryReaderTheme> parseStoredName(const QString&);
template std::optional<StoryTextColor> parseStoredName(const QString&);

StoryReaderStyle StoryReaderStyle::copyWith(const Changes& changes) const {
    // An empty field of changes keeps the current value. Going back to the theme's text colour
    // thus means passing theoNen, not leaving textColor empty.
    return {changes.face.value_or(face), changes.weight.value_or(weight), changes.theme.value_or(theme),
            changes.textColor.value_or(textColor)};
}

StoryTextStyle StoryReaderStyle::body(double size, double lineHeight) const {
    return {installedFamily(face), fontWeight(weight), size, lineHeight,
            color(textColor).value_or(colors(theme).body)};
}

StoryTextStyle StoryReaderStyle::title(double size) const {
    // Titles have a fixed weight of 800 and line height of 1.3, so the chosen weight affects the
    // body only.
    return {installedFamily(face), 800, size, 1.3, color(textColor).value_or(colors(theme).title)};
}

namespace {

template <typename E>
QCoro::Task<E> readName(StoryPrefs& prefs, QString key) {
    const std::optional<QString> stored = co_await prefs.read(key);
    // A setting never stored and one with an unknown name both end as the enum's zero value.
    co_return stored ? parseStoredName<E>(*stored).value_or(E{}) : E{};
}

// Values come in the order of their declaration, which is thus the order of the options QML
// receives.
template <typename E>
QList<E> allOf() {
    QList<E> values;
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    for (int i = 0; i < meta.keyCount(); ++i)
        values.append(E(meta.value(i)));
    return values;
}

template <typename E>
E fromVariant(const QVariantMap& style, const QString& key) {
    // A key missing from the map gives an invalid QVariant and so an empty name, which matches no
    // enumerator and yields the default.
    return parseStoredName<E>(style.value(key).toString()).value_or(E{});
}

}  // namespace

// Every read and write starts before the first wait (tasks run eagerly), so the store, which goes with the
// screen's scope, is never touched after a suspension.
QCoro::Task<StoryReaderStyle> StoryReaderStyleX::readerStyle() {
    QCoro::Task<StoryFontFace> face = readName<StoryFontFace>(*prefs_, kFaceKey);
    QCoro::Task<StoryFontWeight> weight = readName<StoryFontWeight>(*prefs_, kWeightKey);
    QCoro::Task<StoryReaderTheme> theme = readName<StoryReaderTheme>(*prefs_, kThemeKey);
    QCoro::Task<StoryTextColor> textColor = readName<StoryTextColor>(*prefs_, kTextColorKey);
    StoryReaderStyle style;
    // All four reads are already running, so these waits only collect the results and their order
    // does not affect them.
    style.face = co_await face;
    style.weight = co_await weight;
    style.theme = co_await theme;
    style.textColor = co_await textColor;
    co_return style;
}

QCoro::Task<> StoryReaderStyleX::setReaderStyle(StoryReaderStyle style) {
    QCoro::Task<> face = prefs_->write(kFaceKey, storedName(style.face));
    QCoro::Task<> weight = prefs_->write(kWeightKey, storedName(style.weight));
    QCoro::Task<> theme = prefs_->write(kThemeKey, storedName(style.theme));
    QCoro::Task<> textColor = prefs_->write(kTextColorKey, storedName(style.textColor));
    co_await face;
    co_await weight;
    co_await theme;
    co_await textColor;
}

StoryReaderStyle readerStyleFromVariant(const QVariantMap& style) {
    // The keys must stay the same as in readerStyleToVariant(), or a style sent to QML and back
    // loses that choice. A map with only face "serif" gives serif and the defaults for the other
    // three.
    return {fromVariant<StoryFontFace>(style, u"face"_s), fromVariant<StoryFontWeight>(style, u"weight"_s),
            fromVariant<StoryReaderTheme>(style, u"theme"_s), fromVariant<StoryTextColor>(style, u"textColor"_s)};
}

QVariantMap readerStyleToVariant(const StoryReaderStyle& style) {
    return {{u"face"_s, storedName(style.face)},
            {u"weight"_s, storedName(style.weight)},
            {u"theme"_s, storedName(style.theme)},
            {u"textColor"_s, storedName(style.textColor)}};
}

QVariantList StoryReaderLook::faces() const {
    QVariantList list;
    for (StoryFontFace face : allOf<StoryFontFace>())
        list.append(QVariantMap{{u"name"_s, storedName(face)}, {u"label"_s, label(face)},
                                {u"family"_s, installedFamily(face)}, {u"weight"_s, 400}});
    return list;
}

QVariantList StoryReaderLook::weights() const {
    QVariantList list;
    for (StoryFontWeight weight : allOf<StoryFontWeight>())
        list.append(QVariantMap{{u"name"_s, storedName(weight)}, {u"label"_s, label(weight)},
                                {u"family"_s, installedFamily(StoryFontFace::macDinh)}, {u"weight"_s, fontWeight(weight)}});
    return list;
}

QVariantList StoryReaderLook::themes() const {
    QVariantList list;
    for (StoryReaderTheme theme : allOf<StoryReaderTheme>()) {
        // Looked up once per theme; the entry carries all three colours, so QML can draw a sample
        // without calling resolve().
        const StoryThemeColors palette = colors(theme);
        list.append(QVariantMap{{u"name"_s, storedName(theme)}, {u"label"_s, label(theme)},
                                {u"background"_s, palette.background}, {u"body"_s, palette.body},
                                {u"title"_s, palette.title}});
    }
    return list;
}

QVariantList StoryReaderLook::textColors() const {
    QVariantList list;
    for (StoryTextColor textColor : allOf<StoryTextColor>()) {
        const std::optional<QColor> own = color(textColor);
        // theoNen has no colour of its own, so its entry holds an invalid QVariant that QML can
        // tell apart from a real colour.
        list.append(QVariantMap{{u"name"_s, storedName(textColor)}, {u"label"_s, label(textColor)},
                                {u"color"_s, own ? QVariant(*own) : QVariant()}});
    }
    return list;
}

QVariantMap StoryReaderLook::resolve(const QVariantMap& variant) const {
    const StoryReaderStyle style = readerStyleFromVariant(variant);
    // The sizes 18 here and 22 for the title do not reach the result, which holds only the family,
    // the body's weight and the colours.
    const StoryTextStyle body = style.body(18);
    return {{u"family"_s, body.family},
            {u"weight"_s, body.weight},
            {u"background"_s, colors(style.theme).background},
            {u"body"_s, body.color},
            {u"title"_s, style.title(22).color}};
}

double StoryReaderLook::clampFontSize(double size) const {
    return clampStoryFontSize(size);
}

}  // namespace tavirelo
