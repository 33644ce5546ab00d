import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Four tonal icon buttons: -1000, -100, +100, +1000. stepped(delta) reports each tap.
RowLayout {
    id: stepper

    signal stepped(int delta)

    spacing: 8

    Repeater {
        model: [{
                "icon": "keyboard_double_arrow_left",
                "delta": -1000
            }, {
                "icon": "keyboard_arrow_left",
                "delta": -100
            }, {
                "icon": "keyboard_arrow_right",
                "delta": 100
            }, {
                "icon": "keyboard_double_arrow_right",
                "delta": 1000
            }]

        delegate: TonalButton {
            required property var modelData

            objectName: stepper.objectName + (modelData.delta > 0 ? "Plus" : "Minus") + Math.abs(modelData.delta)
            Layout.fillWidth: true
            leftPadding: 8
            rightPadding: 8
            font.family: Theme.iconFont
            font.bold: false
            font.pixelSize: 22
            text: modelData.icon
            onClicked: stepper.stepped(modelData.delta)
        }
    }
}
