import QtQuick
import Morvik

// The small rounded text chip. The colour tints the background only: the given colour (the
// theme's primary colour when none is given) at 10 %, or grey at 30 % in the dark theme whatever
// is given; the icon and text keep the theme's text colour. A chip on alert shows the colour in
// both themes, on its text and icon too.
Item {
    id: chip

    property string icon: ""
    property string text: ""
    /// None: transparent.
    property color color: "transparent"
    /// Space around the text inside the chip.
    property real padding: 0
    property bool alert: false

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: chip.alert ? chip.color : Theme.dark ? "grey" : (chip.color.a > 0 ? chip.color : Theme.primary)
        opacity: chip.alert ? 0.15 : Theme.dark ? 0.3 : 0.1
    }

    Row {
        id: row
        x: 6
        spacing: 3
        MaterialIcon {
            visible: chip.icon !== ""
            name: chip.icon
            size: 10
            color: chip.alert ? chip.color : Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "tagText"
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: chip.alert ? chip.color : Theme.onSurface
            padding: chip.padding
        }
    }
}
