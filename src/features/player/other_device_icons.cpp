/*
 * Supplies device icons as SVG text. Each drawing is a few shapes put into a common frame by
 * drawing(), built on first use and kept in a static. forType() chooses among them by name and
 * takes the phone from the icon kit.
 */
#include "features/player/other_device_icons.h"

#include "ui/icons/kx_icons.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

// Outlines in the current colour, as the kit's drawings are.
QString drawing(const QString& shapes) {
    // Fill and stroke are set on the root and inherited, so the shapes carry only geometry, within
    // a 24 by 24 box.
    return uR"(<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" xmlns="http://www.w3.org/2000/svg">)"_s +
           shapes + u"</svg>"_s;
}

}  // namespace

QString OtherDeviceIcons::devices() {
    static const QString svg =
        drawing(uR"(<rect x="2" y="4" width="13" height="10" rx="1"/><rect x="16" y="7" width="6" height="12" rx="1"/><path d="M5 18h7"/>)"_s);
    return svg;
}

QString OtherDeviceIcons::desktop() {
    static const QString svg = drawing(uR"(<rect x="3" y="4" width="18" height="12" rx="1"/><path d="M8 20h8"/><path d="M12 16v4"/>)"_s);
    return svg;
}

QString OtherDeviceIcons::tv() {
    static const QString svg = drawing(uR"(<rect x="2" y="4" width="20" height="13" rx="2"/><path d="M8 21h8"/>)"_s);
    return svg;
}

QString OtherDeviceIcons::forType(const QVariant& type) {
    // Only a value holding a QString counts: the number 5 is not turned into text but gives an
    // empty name, which falls through to devices(). Matching is case-sensitive, so "TV" ends there
    // too.
    const QString name = type.metaType() == QMetaType::fromType<QString>() ? type.toString() : QString();
    if (name == u"phone"_s) return ui::kxIconSvg(u"phone"_s);
    if (name == u"tv"_s) return tv();
    if (name == u"desktop"_s) return desktop();
    return devices();
}

}  // namespace tavirelo::player
