import QtQuick
import Tavirelo

// The VIP card at the foot of the desktop sidebar. It shows nothing until VIP purchases are built.
Item {
    implicitHeight: 0
}
