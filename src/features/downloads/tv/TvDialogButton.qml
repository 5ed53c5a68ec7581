import QtQuick
import Tavirelo

// A button of the TV download dialogs: the kit's TV button (56 high, rounded, centred 18-point text, light
// and bold while focused, dark otherwise, the gold ring) with the dialogs' padding.
KxTvButton {
    paddingX: 28
}
