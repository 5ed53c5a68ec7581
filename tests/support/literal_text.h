// Whether a text item lays out its text as it stands: markup in a title from the network ("<b>x</b>",
// "<img src=https://…>") shows as its characters, as wide as they are in the item's font, and is never
// drawn as formatting or loaded as a picture.
#pragma once

#include <QtGui/QFontMetricsF>
#include <QtQuick/QQuickItem>

namespace tavirelo::test {

// The shown text items (Text and the types built on it) at or below the item whose text holds `part`.
inline QList<QQuickItem*> shownTextsHolding(QQuickItem* item, const QString& part) {
    QList<QQuickItem*> found;
    if (!item->isVisible()) return found;
    if (item->inherits("QQuickText") && item->property("text").toString().contains(part)) found.append(item);
    for (QQuickItem* child : item->childItems()) found.append(shownTextsHolding(child, part));
    return found;
}

// The item's natural width (unwrapped, before eliding) is that of its text's characters.
inline bool drawsLiterally(QQuickItem* textItem) {
    const QString text = textItem->property("text").toString();
    const qreal characters = QFontMetricsF(textItem->property("font").value<QFont>()).horizontalAdvance(text);
    return characters > 0 && qAbs(textItem->implicitWidth() - characters) <= std::max(3.0, characters * 0.02);
}

}  // namespace tavirelo::test
