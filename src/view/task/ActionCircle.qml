import QtQuick
import QtQuick.Controls
import Morvik

// A round swipe action of a task card: a white icon on its colour. The card's swipe delegate
// reports a press and a release on this button as its click; a press that moves on into a drag
// or a scroll, or a release elsewhere, is none.
Rectangle {
    id: circle
    property string icon

    signal triggered

    width: 56
    height: 56
    radius: 28
    MaterialIcon {
        anchors.centerIn: parent
        name: circle.icon
        size: 26
        color: "white"
    }
    SwipeDelegate.onClicked: circle.triggered()
}
