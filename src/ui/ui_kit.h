#pragma once

class QQmlEngine;

namespace tavirelo::ui {

// Makes the UI kit available to an engine: the "kxicon" image provider that draws tinted icons, the
// network behind its pictures (with their disk cache), the theme's style for the standard controls, and
// the theme's colours as the application palette (so plain texts and icons default to the main text colour
// on the dark background). Call once per engine, after the module's import path is added and before
// anything imports QtQuick.Controls or loads a picture.
void installUiKit(QQmlEngine* engine);

}  // namespace tavirelo::ui
