import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A settings row with a title, a grey subtitle and a switch at its end. `checked` follows the
// setting; toggled(on) reports the user's flip.
Item {
    id: tile

    property string title
    property string subtitle
    property bool checked

    signal toggled(bool on)

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: tile.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: "grey"
            }
        }
        Switch {
            objectName: tile.objectName + "Switch"
            checked: tile.checked
            onToggled: {
                tile.toggled(checked)
                // The flip broke the binding; the setting decides again.
                checked = Qt.binding(() => tile.checked)
            }
        }
    }
}
