import QtQuick
import Tavirelo

// The title page: stands in until the page is built.
PlaceholderPage {
    property string titleAlias
}
