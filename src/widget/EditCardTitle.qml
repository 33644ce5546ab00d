import QtQuick
import QtQuick.Controls
import Morvik

// The bold title of an editing card's header row.
Label {
    textFormat: Text.PlainText
    color: Theme.accentText
    font.family: Theme.titleFont
    font.pixelSize: 18
    font.bold: true
    elide: Text.ElideRight
}
