import QtQuick
import QtQuick.Controls
import Morvik

// The "Cancel" of a sheet header, as the catalog writes it (not upper-cased).
Button {
    objectName: "sheetCancel"
    flat: true
    text: Texts.s.cancel
    font.family: Theme.titleFont
    font.bold: true
    font.capitalization: Font.MixedCase
    contentItem: Text {
        text: parent.text
        textFormat: Text.PlainText
        font: parent.font
        color: Theme.cancelText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 18
        color: parent.down ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
    }
}
