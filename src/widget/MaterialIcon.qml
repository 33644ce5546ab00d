import QtQuick
import Morvik

// One icon of the Material Icons font, by its name ("warning", "close").
Text {
    property string name
    property real size: 24

    text: name
    textFormat: Text.PlainText
    font.family: Theme.iconFont
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
