import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The files tab: one row per file of the task, updated in place by every reply.
ListView {
    id: list
    objectName: "taskDetailFiles"

    property var detail

    clip: true
    model: detail ? detail.files : null
    topMargin: 8
    reuseItems: true

    Label {
        anchors.centerIn: parent
        visible: list.count === 0
        text: Texts.s.noFilesReminder
        textFormat: Text.PlainText
        color: Theme.onSurfaceVariant
    }

    delegate: Item {
        required property string name
        required property string sizeText
        required property real progress
        width: ListView.view.width
        implicitHeight: column.implicitHeight + 12

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: name
                    textFormat: Text.PlainText
                    color: Theme.onSurface
                    elide: Text.ElideMiddle
                }
                Label {
                    text: sizeText
                    textFormat: Text.PlainText
                    color: Theme.onSurfaceVariant
                }
            }
            ProgressBar {
                Layout.fillWidth: true
                value: progress
            }
        }
    }
}
