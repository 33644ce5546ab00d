import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One information tile: the label in bold above the value, an optional icon at its right end.
// A tap runs `tapped`; a long press or a right click runs `copyRequested` (the value goes to the
// clipboard).
Item {
    id: tile

    property string label
    property string value
    property string icon
    property string iconColor
    /// 0: no limit.
    property int maxLines: 0

    signal tapped
    signal copyRequested

    implicitHeight: row.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.onSurface
        opacity: touch.pressed ? 0.08 : 0
    }

    RowLayout {
        id: row
        x: 4
        y: 8
        width: parent.width - 8
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: tile.label
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 14
                color: Theme.onSurface
            }
            Label {
                objectName: "tileValue"
                Layout.fillWidth: true
                text: tile.value
                textFormat: Text.PlainText
                wrapMode: tile.maxLines === 1 ? Text.NoWrap : Text.WrapAnywhere
                maximumLineCount: tile.maxLines > 0 ? tile.maxLines : 1000
                elide: tile.maxLines > 0 ? Text.ElideRight : Text.ElideNone
                font.pixelSize: 13
                color: Theme.onSurfaceVariant
            }
        }
        MaterialIcon {
            visible: tile.icon !== ""
            name: tile.icon
            size: 22
            color: tile.iconColor !== "" ? tile.iconColor : Theme.onSurfaceVariant
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: tile.tapped()
        LongPress {
            onActivated: tile.copyRequested()
        }
    }
}
