import QtQuick
import QtQuick.Controls
import Morvik

// A filled button: its text in the accent's contrast colour on the accent. The label is shown as
// given; callers upper-case it where that is wanted.
Button {
    id: button

    property color accent: Theme.primary
    property color textColor: Theme.onPrimary

    font.capitalization: Font.MixedCase
    font.bold: true
    leftPadding: 24
    rightPadding: 24
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.enabled ? button.textColor : Qt.rgba(0.5, 0.5, 0.5, 1)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 40
        radius: 20
        color: button.enabled ? (button.down ? Qt.darker(button.accent, 1.15) : button.accent)
                              : Qt.rgba(0.5, 0.5, 0.5, 0.2)
    }
}
