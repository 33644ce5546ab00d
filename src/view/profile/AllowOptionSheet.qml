import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Allow or disallow one display option. Closed with true (ALLOW) or false (DISALLOW); a tap
// outside closes it with nothing.
BottomSheet {
    id: sheet
    objectName: "allowOptionSheet"

    property string text
    property string reminder
    property string icon: "visibility"

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            spacing: 8

            MaterialIcon {
                name: sheet.icon
                color: Theme.accentText
            }
            Label {
                Layout.fillWidth: true
                text: sheet.text
                textFormat: Text.PlainText
                color: Theme.accentText
                font.family: Theme.titleFont
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: sheet.reminder
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "disallowButton"
                flat: true
                text: Texts.s.disAllow.toUpperCase()
                font.capitalization: Font.MixedCase
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    font: parent.font
                    color: Theme.accentText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: parent.down ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                }
                onClicked: sheet.finish(false)
            }
            Button {
                objectName: "allowButton"
                text: Texts.s.allow.toUpperCase()
                font.capitalization: Font.MixedCase
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    font: parent.font
                    color: Theme.onPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitHeight: 40
                    implicitWidth: 88
                    radius: 20
                    color: parent.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary
                }
                onClicked: sheet.finish(true)
            }
        }
    }
}
