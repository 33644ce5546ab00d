import QtQuick
import QtQuick.Controls
import Morvik

ApplicationWindow {
    id: window
    width: 1100
    height: 760
    visible: true
    title: "MORVIK"

    // Reading the state object creates it and starts its loading.
    Label {
        anchors.centerIn: parent
        text: Ctl.listTitle
    }

    SnackBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 1
    }
}
