import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Opens the server editor for a new server; a returned server is appended.
TonalButton {
    id: button
    objectName: "nasAddButton"

    TaskListDrawerModel {
        id: servers
    }

    text: Texts.s.addProfile
    leftPadding: 16
    contentItem: RowLayout {
        spacing: 6
        MaterialIcon {
            name: "add"
            size: 20
            color: Theme.primary
        }
        Text {
            Layout.fillWidth: true
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
            color: Theme.primary
        }
    }
    onClicked: servers.edit("")
}
