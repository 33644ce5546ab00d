import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The general tab: the task's basic fields, refreshed with every detail reply.
ListView {
    id: list
    objectName: "taskDetailBase"

    property var detail

    clip: true
    model: detail ? detail.baseRows : []
    topMargin: 8
    bottomMargin: 8
    delegate: Item {
        required property var modelData
        width: ListView.view.width
        implicitHeight: line.implicitHeight + 16

        RowLayout {
            id: line
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 16

            Label {
                Layout.preferredWidth: 160
                Layout.alignment: Qt.AlignTop
                text: modelData.label
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: modelData.value
                textFormat: Text.PlainText
                color: Theme.onSurface
                wrapMode: Text.WrapAnywhere
            }
        }
    }
}
