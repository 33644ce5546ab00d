import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One numeric field of a task settings tab: an optional box in front, the upper-cased label,
// the text field with its unit, a small grey line under it, and the two arrows beside it. The
// arrows work even while the field is disabled.
RowLayout {
    id: row

    property string label
    property string text
    property string suffix
    property string note
    property bool fieldEnabled: true
    property alias field: field
    /// What stands in front of the field (a check box), if anything.
    property alias leading: leadingSlot.data

    signal edited(string text)
    signal stepped(bool up)

    Layout.fillWidth: true
    spacing: 4

    Item {
        id: leadingSlot
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        visible: children.length > 0
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        Label {
            Layout.fillWidth: true
            text: row.label.toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.onSurfaceVariant
            elide: Text.ElideRight
        }
        TextField {
            id: field
            objectName: row.objectName + "Field"
            Layout.fillWidth: true
            enabled: row.fieldEnabled
            text: row.text
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            rightPadding: unit.implicitWidth + 12
            onTextEdited: row.edited(text)

            Label {
                id: unit
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: row.suffix
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
        }
        Label {
            Layout.fillWidth: true
            visible: row.note !== ""
            text: row.note
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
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
