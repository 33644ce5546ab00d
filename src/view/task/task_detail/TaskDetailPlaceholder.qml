import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A tab whose content is not there yet: its icon and a line about what it will hold.
Item {
    id: tab

    property var detail
    property string icon: "info"
    property string text

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: tab.icon
            size: 48
            color: Theme.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tab.text
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
        }
    }
}
