import QtQml
import Tavirelo

// Hands the theme to the UI kit's set-up, which reads the palette's colours from it.
QtObject {
    readonly property QtObject theme: KxTheme
}
