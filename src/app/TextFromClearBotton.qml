import QtQuick
import QtQuick.Controls
import Morvik

// The clear button at the end of a text field: a small grey × that grows into view while there is
// something to clear and shrinks away when there is nothing (250 ms). A tap gives a light tick,
// then runs the action.
Item {
    id: box
    objectName: "textFieldClear"

    property bool shown: false
    property real size: 26

    signal pressed()

    implicitWidth: size
    implicitHeight: size
    scale: shown ? 1 : 0
    // Shrunk to nothing, it takes no taps.
    enabled: scale > 0

    Behavior on scale {
        NumberAnimation {
            duration: 250
            easing.type: Easing.InOutCubic
        }
    }

    RoundButton {
        anchors.centerIn: parent
        width: box.size
        height: box.size
        padding: 0
        flat: true
        contentItem: MaterialIcon {
            name: "close"
            size: 16
            color: "grey"
        }
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0.5, 0.5, 0.5, parent.down ? 0.3 : 0.15)
        }
        onClicked: {
            Platform.lightImpact()
            box.pressed()
        }
    }
}
