import QtQuick
import QtQuick.Layouts
import Morvik

// One card of a task settings tab: a rounded group of rows.
Rectangle {
    default property alias content: rows.data

    Layout.fillWidth: true
    implicitHeight: rows.implicitHeight + 16
    radius: 12
    color: Theme.dark ? "#1C1C1E" : "#FFFFFF"

    ColumnLayout {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        spacing: 10
    }
}
