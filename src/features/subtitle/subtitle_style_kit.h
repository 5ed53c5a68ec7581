#pragma once

// The subtitle panel and preview's bridge to C++: the tables and value texts of the editor, the preview's
// geometry, and the changes, each of which starts from the style the view was built from and ends in the
// subtitle style controller of the view's scope. Styles travel as subtitleStyleProvider gives them to QML
// (the style's JSON fields); fields and modes by name ("fontSize", "infoOnly"); layouts as KxLayout names.
//
//     SubtitleStyleKit.stepField(root, style, "desktop", "fontSize", +1)
//     SubtitleStyleKit.formatField("timeOffset", style.timeOffsetSec)     // "+0,05 s"
//     SubtitleStyleKit.previewMetrics(style, width, height).fontPx

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tavirelo::subtitle {

class SubtitleStyleKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Each [{ name, color, spokenLabel }].
    Q_PROPERTY(QVariantList textSwatches READ textSwatches CONSTANT)
    Q_PROPERTY(QVariantList outlineSwatches READ outlineSwatches CONSTANT)
    Q_PROPERTY(QVariantMap defaultStyle READ defaultStyle CONSTANT)

public:
    using QObject::QObject;

    QVariantList textSwatches() const;
    QVariantList outlineSwatches() const;
    QVariantMap defaultStyle() const;

    // [{ field, label, hint, step, quickPicks: [{ label, value }] }]: the desktop rows for "desktop",
    // the compact ones for any other layout.
    Q_INVOKABLE QVariantList stepperSpecs(const QString& layout) const;
    Q_INVOKABLE QStringList fontChoices(const QString& currentFamily) const;
    // [{ name, label }] in button order.
    Q_INVOKABLE QVariantList offeredModes(bool infoOnlyAvailable) const;
    Q_INVOKABLE QString currentMode(const QVariantMap& style, bool infoOnlyAvailable) const;
    Q_INVOKABLE QString formatField(const QString& field, double value) const;

    // The preview's style (the given one, or the default look with its shown flag) and its geometry:
    // { fontPx, outlinePx, bottom, dx, boxOpacity, boxPad }.
    Q_INVOKABLE QVariantMap previewStyle(const QVariantMap& style, bool canStyle) const;
    Q_INVOKABLE QVariantMap previewMetrics(const QVariantMap& style, double width, double height) const;
    // [{ x, y, color }].
    Q_INVOKABLE QVariantList outlineShadows(const QString& color, double width) const;
    Q_INVOKABLE QColor color(const QString& text) const;
    // The family when this system has it, else the app font "BeVietnamPro".
    Q_INVOKABLE QString previewFamily(const QString& family) const;

    // The changes: published at once, then stored; a failed write is logged (the controller keeps what it
    // published). Unknown names change nothing; outside a provider scope nothing happens.
    Q_INVOKABLE void setMode(QQuickItem* view, const QVariantMap& style, const QString& mode) const;
    Q_INVOKABLE void setField(QQuickItem* view, const QVariantMap& style, const QString& field, double value) const;
    Q_INVOKABLE void stepField(QQuickItem* view, const QVariantMap& style, const QString& layout, const QString& field,
                               int direction) const;
    // key: "fontFamily", "color" or "outlineColor".
    Q_INVOKABLE void setText(QQuickItem* view, const QVariantMap& style, const QString& key, const QString& text) const;
    // Back to the default style, shown and with every line.
    Q_INVOKABLE void reset(QQuickItem* view) const;
};

}  // namespace tavirelo::subtitle
