import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A one-line text field of an editing card, its label above it, an optional unit at its end and
// any buttons given as children after it.
ColumnLayout {
    id: box

    property string label
    /// A unit shown at the field's end ("KB/s"); "" for none.
    property string suffix
    property alias field: input
    property alias text: input.text
    default property alias trailing: row.data

    spacing: 0

    Label {
        Layout.fillWidth: true
        text: box.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: input.activeFocus ? Theme.accentText : Theme.onSurfaceVariant
    }
    RowLayout {
        id: row
        Layout.fillWidth: true
        spacing: 4
        TextField {
            id: input
            Layout.fillWidth: true
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            selectByMouse: true
            topPadding: 6
            bottomPadding: 6
            rightPadding: box.suffix !== "" ? unit.implicitWidth + 8 : 0

            Label {
                id: unit
                visible: box.suffix !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: box.suffix
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
        }
    }
}
