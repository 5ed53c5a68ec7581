/*
 * Translates between QML's maps and names and the typed subtitle functions, holding no state of
 * its own. Queries convert the map to a style, call the editor or preview code and pack the result
 * into maps or lists. Changes compute a whole new style from the map they are given and hand it to
 * the controller found through the view's scope. The controller's work runs detached, so a change
 * returns without waiting for it to finish.
 */
#include "features/subtitle/subtitle_style_kit.h"

#include "core/player/subtitle_style_store.h"
#include "features/subtitle/subtitle_editor.h"
#include "features/subtitle/subtitle_preview.h"
#include "toolkit/async/detached.h"

#include <QtCore/QJsonObject>
#include <QtGui/QFontDatabase>
#include <QtQuick/QQuickItem>

namespace tavirelo::subtitle {

using namespace Qt::StringLiterals;

namespace {

// Together with mapOf this is the one route between QML maps and styles, so the map's keys have to
// be those that the style's JSON functions use.
SubtitleStyle styleOf(const QVariantMap& map) { return SubtitleStyle::fromJson(QJsonObject::fromVariantMap(map)); }

QVariantMap mapOf(const SubtitleStyle& style) { return style.toJson().toVariantMap(); }

// Any name other than "desktop", an empty or misspelt one included, selects the compact form.
SubtitleEditorForm formOf(const QString& layout) {
    return layout == u"desktop" ? SubtitleEditorForm::desktop : SubtitleEditorForm::compact;
}

// The map keys are what QML delegates read, so renaming one here means changing the QML too.
QVariantList swatchList(const QList<SubtitleSwatch>& swatches) {
    QVariantList list;
    for (const SubtitleSwatch& swatch : swatches) {
        list.append(QVariantMap{{u"name"_s, swatch.name}, {u"color"_s, swatch.color}, {u"spokenLabel"_s, swatch.spokenLabel}});
    }
    return list;
}

// The controller of the view's scope; none outside the application's scope.
player::SubtitleStyleController* controllerOf(QQuickItem* view) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    return scope ? scope->notifier(player::subtitleStyleProvider) : nullptr;
}

// A failed write is logged by runDetached; the published style stays.
void publish(QQuickItem* view, const SubtitleStyle& style) {
    if (auto* controller = controllerOf(view)) runDetached(controller->set(style));
}

}  // namespace

QVariantList SubtitleStyleKit::textSwatches() const { return swatchList(subtitleTextSwatches()); }

QVariantList SubtitleStyleKit::outlineSwatches() const { return swatchList(subtitleOutlineSwatches()); }

// Built from a default-constructed style, the same base that the preview falls back on when
// restyling is not possible.
QVariantMap SubtitleStyleKit::defaultStyle() const { return mapOf(SubtitleStyle()); }

// Flattens each row into a map and sends the field as its name, which the view can pass back to
// stepField, setField or formatField unchanged.
QVariantList SubtitleStyleKit::stepperSpecs(const QString& layout) const {
    QVariantList list;
    for (const SubtitleStepperSpec& stepper : subtitleStepperSpecs(formOf(layout))) {
        QVariantList picks;
        for (const SubtitleQuickPick& pick : stepper.quickPicks) picks.append(QVariantMap{{u"label"_s, pick.label}, {u"value"_s, pick.value}});
        list.append(QVariantMap{{u"field"_s, subtitleFieldName(stepper.field)},
                                {u"label"_s, stepper.label},
                                {u"hint"_s, stepper.hint},
                                {u"step"_s, stepper.step},
                                {u"quickPicks"_s, picks}});
    }
    return list;
}

QStringList SubtitleStyleKit::fontChoices(const QString& currentFamily) const { return subtitleFontChoices(currentFamily); }

// The name is the key to hand back to setMode; the label is only for display.
QVariantList SubtitleStyleKit::offeredModes(bool infoOnlyAvailable) const {
    QVariantList list;
    for (const SubtitleMode mode : offeredSubtitleModes(infoOnlyAvailable)) {
        list.append(QVariantMap{{u"name"_s, subtitleModeName(mode)}, {u"label"_s, subtitleModeLabel(mode)}});
    }
    return list;
}

QString SubtitleStyleKit::currentMode(const QVariantMap& style, bool infoOnlyAvailable) const {
    return subtitleModeName(currentSubtitleMode(styleOf(style), infoOnlyAvailable));
}

// An unknown field gives a null string, which QML shows as empty text.
QString SubtitleStyleKit::formatField(const QString& field, double value) const {
    const std::optional<SubtitleField> named = subtitleFieldNamed(field);
    return named ? formatSubtitleField(*named, value) : QString();
}

QVariantMap SubtitleStyleKit::previewStyle(const QVariantMap& style, bool canStyle) const {
    return mapOf(effectivePreviewStyle(styleOf(style), canStyle));
}

// The style is normalised inside the metrics call, so a map with values beyond the limits still
// gives the geometry of the limited style.
QVariantMap SubtitleStyleKit::previewMetrics(const QVariantMap& style, double width, double height) const {
    const SubtitlePreviewMetrics metrics = subtitlePreviewMetrics(styleOf(style), QSizeF(width, height));
    return {{u"fontPx"_s, metrics.fontPx}, {u"outlinePx"_s, metrics.outlinePx}, {u"bottom"_s, metrics.bottom},
            {u"dx"_s, metrics.dx},         {u"boxOpacity"_s, metrics.boxOpacity}, {u"boxPad"_s, metrics.boxPad}};
}

// Empty for a width of zero or less, so a view repeating over this list draws no ring at all.
QVariantList SubtitleStyleKit::outlineShadows(const QString& color, double width) const {
    QVariantList list;
    for (const SubtitleTextShadow& shadow : subtitleOutlineShadows(color, width)) {
        list.append(QVariantMap{{u"x"_s, shadow.offset.x()}, {u"y"_s, shadow.offset.y()}, {u"color"_s, shadow.color}});
    }
    return list;
}

QColor SubtitleStyleKit::color(const QString& text) const { return subtitleColor(text); }

QString SubtitleStyleKit::previewFamily(const QString& family) const {
    return QFontDatabase::hasFamily(family) ? family : u"BeVietnamPro"_s;
}

// The name is resolved before anything is published, so an unknown mode does not even write back
// the unchanged style. How a mode maps onto the style's flags is left to withSubtitleMode.
void SubtitleStyleKit::setMode(QQuickItem* view, const QVariantMap& style, const QString& mode) const {
    if (const std::optional<SubtitleMode> named = subtitleModeNamed(mode)) {
        publish(view, player::withSubtitleMode(styleOf(style), *named));
    }
}

// Takes an absolute value, as a quick pick supplies; stepField is the relative counterpart. Both
// round through setSubtitleField.
void SubtitleStyleKit::setField(QQuickItem* view, const QVariantMap& style, const QString& field, double value) const {
    if (const std::optional<SubtitleField> named = subtitleFieldNamed(field)) {
        publish(view, setSubtitleField(styleOf(style), *named, value));
    }
}

// The layout matters because it picks the step: from font size 36, +1 gives 38 for "desktop" and
// 40 for any other layout. Each table holds a field once, so at most one style is published.
void SubtitleStyleKit::stepField(QQuickItem* view, const QVariantMap& style, const QString& layout,
                                 const QString& field, int direction) const {
    for (const SubtitleStepperSpec& stepper : subtitleStepperSpecs(formOf(layout))) {
        if (subtitleFieldName(stepper.field) == field) publish(view, stepSubtitleField(styleOf(style), stepper, direction));
    }
}

void SubtitleStyleKit::setText(QQuickItem* view, const QVariantMap& style, const QString& key,
                               const QString& text) const {
    // Just one member is filled in, and the rest stay unset so that copyWith changes that property
    // alone. An unknown key returns before publishing.
    player::SubtitleStyleChanges change;
    if (key == u"fontFamily") change.fontFamily = text;
    else if (key == u"color") change.color = text;
    else if (key == u"outlineColor") change.outlineColor = text;
    else return;
    publish(view, styleOf(style).copyWith(change));
}

// Needs no style map, unlike the other changes, because nothing of the current look is carried
// over.
void SubtitleStyleKit::reset(QQuickItem* view) const {
    if (auto* controller = controllerOf(view)) runDetached(controller->reset());
}

}  // namespace tavirelo::subtitle
