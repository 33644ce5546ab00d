import QtQuick
import Morvik

// A round swipe action of a task card: a white icon on its colour. The grid handles the press.
Rectangle {
    property string icon

    width: 56
    height: 56
    radius: 28
    MaterialIcon {
        anchors.centerIn: parent
        name: parent.icon
        size: 26
        color: "white"
    }
}
