import QtQuick

// The main action of a view: gold with dark text.
KxButtonBase {
    weight: Font.Bold
    colors: KxButtonColors.primary
}
