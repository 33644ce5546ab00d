import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A heading over a rounded group of tiles or other content.
ColumnLayout {
    id: section

    property string heading
    property alias headingItem: headingRow.data
    default property alias content: group.data

    Layout.fillWidth: true
    spacing: 6

    RowLayout {
        id: headingRow
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        visible: section.heading !== "" || children.length > 1

        Label {
            Layout.fillWidth: true
            text: section.heading
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
            elide: Text.ElideRight
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: group.implicitHeight
        radius: 12
        color: Theme.dark ? "#1C1C1E" : "#FFFFFF"

        ColumnLayout {
            id: group
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }
}
