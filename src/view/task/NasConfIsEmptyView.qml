import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Shown instead of the servers when none is configured: a welcome and the add-server button.
Item {
    id: view
    objectName: "nasConfIsEmptyView"

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(view.width - 32, 420)
        spacing: 12

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "emoji_people"
            size: 56
            color: Theme.accentText
        }
        Label {
            Layout.fillWidth: true
            text: Texts.s.welcome
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 12
            color: Theme.accentText
        }
        NasAddButton {
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
