import QtQuick
import Tavirelo

// The gold button of the VIP cards: gold fill, a lighter gold on hover, the label centred in dark text.
KxButtonBase {
    colors: KxButtonColors.primary
    fullWidth: true
    weight: Font.Bold
}
