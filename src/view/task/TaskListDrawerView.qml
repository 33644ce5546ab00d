import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The server drawer of the task list: the servers with their live state, and the export, import
// and add buttons.
Drawer {
    id: drawer
    objectName: "taskListDrawer"

    property alias servers: drawerModel

    edge: Qt.LeftEdge
    width: Math.min(parent ? parent.width * 0.85 : 360, 380)
    height: parent ? parent.height : 0
    padding: 0
    Overlay.modal: Rectangle {
        color: "#80000000"
    }
    background: Rectangle {
        color: Theme.surface
    }

    TaskListDrawerModel {
        id: drawerModel
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            objectName: "drawerHeader"
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            MaterialIcon {
                name: "cloud_download"
                size: 32
                color: Theme.accentText
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: "MORVIK"
                    textFormat: Text.PlainText
                    font.family: Theme.titleFont
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: Theme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: Texts.s.nasListReminder
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 10
                    color: "grey"
                }
            }
        }

        ListView {
            id: list
            objectName: "drawerServers"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !drawerModel.empty
            clip: true
            model: drawerModel
            boundsBehavior: Flickable.StopAtBounds
            delegate: NasTile {
                servers: drawerModel
            }
        }

        NasConfIsEmptyView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: drawerModel.empty
        }

        RowLayout {
            objectName: "drawerFooter"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            visible: !drawerModel.empty
            RoundButton {
                objectName: "drawerImport"
                implicitWidth: 44
                implicitHeight: 44
                contentItem: MaterialIcon {
                    name: "publish"
                    size: 22
                    color: Theme.onPrimary
                }
                background: Rectangle {
                    radius: 22
                    color: parent.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary
                }
                onClicked: drawerModel.importList()
            }
            RoundButton {
                objectName: "drawerExport"
                implicitWidth: 44
                implicitHeight: 44
                contentItem: MaterialIcon {
                    name: "file_download"
                    size: 22
                    color: Theme.onPrimary
                }
                background: Rectangle {
                    radius: 22
                    color: parent.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary
                }
                onClicked: drawerModel.exportList()
            }
            NasAddButton {
                Layout.fillWidth: true
            }
        }
    }
}
