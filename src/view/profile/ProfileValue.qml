import QtQuick
import QtQuick.Controls
import Morvik

// A current value in large bold digits, with an optional unit after it.
Row {
    id: value

    property string number
    property string unit

    spacing: 8

    Label {
        id: digits
        objectName: value.objectName + "Number"
        text: value.number
        textFormat: Text.PlainText
        font.family: Theme.displayFont
        font.pixelSize: 40
        font.bold: true
        color: Theme.accentText
    }
    Label {
        anchors.baseline: digits.baseline
        visible: value.unit !== ""
        text: value.unit
        textFormat: Text.PlainText
        font.family: Theme.titleFont
        font.pixelSize: 16
        color: Theme.onSurfaceVariant
    }
}
