import QtQuick
import QtQuick.Controls
import Morvik

// One detail line of a task card: an icon, a text cut after two lines (or not cut), and items
// at the line's end (chips, speeds).
Item {
    id: line

    property string icon
    property color iconColor: Theme.onSurfaceVariant
    property string text
    property string textName: ""
    /// False: the text wraps without limit.
    property bool cut: true
    default property alias trailing: trailingRow.data

    width: parent ? parent.width : 0
    implicitHeight: Math.max(label.implicitHeight, 18)
    height: visible ? implicitHeight : 0

    MaterialIcon {
        id: iconItem
        name: line.icon
        size: 16
        color: line.iconColor
        y: 1
    }
    Label {
        id: label
        objectName: line.textName
        x: 20
        width: parent.width - 20 - (trailingRow.width > 0 ? trailingRow.width + 4 : 0)
        text: line.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: line.cut ? 2 : 100000
        elide: line.cut ? Text.ElideRight : Text.ElideNone
        font.pixelSize: 12
        color: Theme.onSurface
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        y: 0
        spacing: 4
    }
}
