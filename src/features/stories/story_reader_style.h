#pragma once

// The reader's look: typeface, weight, background theme and text colour, each a list of named values kept
// in the story preferences by name, and the text styles they give the chapter's heading and paragraphs.
//
//     const StoryReaderStyle style = co_await StoryReaderStyleX(*prefs).readerStyle();
//     co_await StoryReaderStyleX(*prefs).setReaderStyle(style.copyWith({.theme = StoryReaderTheme::sepia}));

#include "data/story/story_prefs.h"

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::reader {
Q_NAMESPACE

// The enumerators' names are the stored names.
enum class StoryFontFace { macDinh, serif, laXanh, donCach };
Q_ENUM_NS(StoryFontFace)
enum class StoryFontWeight { thuong, vua, dam };
Q_ENUM_NS(StoryFontWeight)
enum class StoryReaderTheme { toi, den, sepia, sang, xanh };
Q_ENUM_NS(StoryReaderTheme)
// theoNen: the theme's own colours.
enum class StoryTextColor { theoNen, trang, xam, den, nau, vang, xanh };
Q_ENUM_NS(StoryTextColor)

}  // namespace tavirelo::reader

namespace tavirelo {

using reader::StoryFontFace;
using reader::StoryFontWeight;
using reader::StoryReaderTheme;
using reader::StoryTextColor;

QString label(StoryFontFace face);
QString label(StoryFontWeight weight);
QString label(StoryReaderTheme theme);
QString label(StoryTextColor color);

// The face's family and then its fallbacks, in order.
QStringList families(StoryFontFace face);
// The first of the face's families this machine has (the app's own font for the default face).
QString installedFamily(StoryFontFace face);
int fontWeight(StoryFontWeight weight);

struct StoryThemeColors {
    QColor background;
    QColor body;
    QColor title;
};
StoryThemeColors colors(StoryReaderTheme theme);
// None for theoNen.
std::optional<QColor> color(StoryTextColor textColor);

// The stored name, and the value of a stored name (exact letter case); none for anything else.
template <typename E>
QString storedName(E value);
template <typename E>
std::optional<E> parseStoredName(const QString& name);

struct StoryTextStyle {
    QString family;
    int weight = 400;
    double size = 18;
    double lineHeight = 1.7;
    QColor color;
};

struct StoryReaderStyle {
    StoryFontFace face = StoryFontFace::macDinh;
    StoryFontWeight weight = StoryFontWeight::thuong;
    StoryReaderTheme theme = StoryReaderTheme::toi;
    StoryTextColor textColor = StoryTextColor::theoNen;

    struct Changes {
        std::optional<StoryFontFace> face;
        std::optional<StoryFontWeight> weight;
        std::optional<StoryReaderTheme> theme;
        std::optional<StoryTextColor> textColor;
    };
    StoryReaderStyle copyWith(const Changes& changes) const;

    // Paragraphs: the face, the weight, the text colour or the theme's body colour.
    StoryTextStyle body(double size, double lineHeight = 1.7) const;
    // The heading: the face at weight 800, line height 1.3, the text colour or the theme's title colour.
    StoryTextStyle title(double size) const;

    friend bool operator==(const StoryReaderStyle&, const StoryReaderStyle&) = default;
};

class StoryReaderStyleX {
public:
    static inline const QString kFaceKey = QStringLiteral("story.reader.face.v1");
    static inline const QString kWeightKey = QStringLiteral("story.reader.weight.v1");
    static inline const QString kThemeKey = QStringLiteral("story.reader.theme.v1");
    static inline const QString kTextColorKey = QStringLiteral("story.reader.textColor.v1");

    explicit StoryReaderStyleX(StoryPrefs& prefs) : prefs_(&prefs) {}

    // Each key in turn; a missing or unknown name gives the first value of its list.
    QCoro::Task<StoryReaderStyle> readerStyle();
    // The four names, in the order face, weight, theme, text colour.
    QCoro::Task<> setReaderStyle(StoryReaderStyle style);

private:
    StoryPrefs* prefs_;
};

// What the look sheet and the reader read, for QML. A style travels as { face, weight, theme, textColor }
// of stored names.
class StoryReaderLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{ name, label, family, weight }] in list order.
    Q_PROPERTY(QVariantList faces READ faces CONSTANT)
    Q_PROPERTY(QVariantList weights READ weights CONSTANT)
    // [{ name, label, background, body, title }]
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    // [{ name, label, color }], color null for theoNen.
    Q_PROPERTY(QVariantList textColors READ textColors CONSTANT)

public:
    using QObject::QObject;

    QVariantList faces() const;
    QVariantList weights() const;
    QVariantList themes() const;
    QVariantList textColors() const;
    // { family, weight, background, body, title }: what the style draws with; unknown names read as defaults.
    Q_INVOKABLE QVariantMap resolve(const QVariantMap& style) const;
    // The size within 14..28.
    Q_INVOKABLE double clampFontSize(double size) const;
};

StoryReaderStyle readerStyleFromVariant(const QVariantMap& style);
QVariantMap readerStyleToVariant(const StoryReaderStyle& style);

}  // namespace tavirelo
