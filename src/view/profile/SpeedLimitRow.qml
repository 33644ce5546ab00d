import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One limit: an optional check box for its enable flag, the KB/s field and its two arrows.
RowLayout {
    id: row

    property string label
    property alias text: field.text
    property bool checkable: false
    property bool checked: false
    property alias field: field

    signal edited(string text)
    signal checkToggled(bool on)
    signal stepped(bool up)

    Layout.fillWidth: true
    spacing: 4

    CheckBox {
        objectName: row.objectName + "Check"
        visible: row.checkable
        checked: row.checked
        onToggled: {
            row.checkToggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        Label {
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.onSurfaceVariant
        }
        TextField {
            id: field
            objectName: row.objectName + "Field"
            Layout.fillWidth: true
            inputMethodHints: Qt.ImhDialableCharactersOnly
            rightPadding: unit.implicitWidth + 12
            onTextEdited: row.edited(text)

            Label {
                id: unit
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: "KB/s"
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
        }
    }
    ColumnLayout {
        spacing: 0

        ToolButton {
            objectName: row.objectName + "Up"
            implicitHeight: 28
            contentItem: MaterialIcon {
                name: "keyboard_arrow_up"
                color: Theme.accentText
            }
            onClicked: row.stepped(true)
        }
        ToolButton {
            objectName: row.objectName + "Down"
            implicitHeight: 28
            contentItem: MaterialIcon {
                name: "keyboard_arrow_down"
                color: Theme.accentText
            }
            onClicked: row.stepped(false)
        }
    }
}
