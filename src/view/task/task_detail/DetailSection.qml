import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A section of a detail tab: a small header above a rounded card on the theme's card colour;
// the card's content is laid out in a column.
ColumnLayout {
    id: section

    property string title
    property real padding: 12
    default property alias content: inner.data

    spacing: 6

    Label {
        Layout.leftMargin: 8
        text: section.title
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
        visible: text !== ""
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 2 * section.padding
        radius: 16
        color: Theme.surface
        ColumnLayout {
            id: inner
            x: section.padding
            y: section.padding
            width: parent.width - 2 * section.padding
            spacing: 8
        }
    }
}
