import QtQuick
import QtQuick.Controls
import Morvik

// A tonal button: its text in the accent colour on the accent at 20 % opacity. The label is shown
// as given; callers upper-case it where that is wanted.
Button {
    id: button

    property color accent: Theme.primary

    font.capitalization: Font.MixedCase
    font.bold: true
    leftPadding: 24
    rightPadding: 24
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.enabled ? button.accent : Qt.rgba(0.5, 0.5, 0.5, 1)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 40
        radius: 20
        color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, button.down ? 0.32 : 0.2)
    }
}
