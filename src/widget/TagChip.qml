import QtQuick
import QtQuick.Layouts
import Morvik

// A small rounded text chip with an optional icon; the colour only tints its background.
Rectangle {
    id: chip

    property string text
    /// A Material icon name; "" for none.
    property string icon
    property color tint: Theme.primary
    property real padding: 0

    signal tapped()

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 2 * padding + 4
    radius: 8
    color: Theme.dark ? Qt.rgba(0.5, 0.5, 0.5, 0.3) : Qt.rgba(tint.r, tint.g, tint.b, 0.1)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 3
        MaterialIcon {
            visible: chip.icon !== ""
            name: chip.icon
            size: 10
            color: Theme.onSurface
        }
        Text {
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Theme.onSurface
        }
    }
    TapHandler {
        onTapped: chip.tapped()
    }
}
