import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One row of a settings group: its text, an optional value and a trailing icon (a forward arrow
// unless told otherwise). Greyed and inert while disabled.
ItemDelegate {
    id: tile

    property string value
    property string trailingIcon: "arrow_forward_ios"
    property color textColor: Theme.onSurface

    Layout.fillWidth: true
    implicitHeight: 52
    leftPadding: 16
    rightPadding: 16
    font.capitalization: Font.MixedCase

    contentItem: RowLayout {
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: tile.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: tile.enabled ? tile.textColor : Qt.rgba(0.5, 0.5, 0.5, 0.7)
            font.pixelSize: 15
        }
        Label {
            objectName: tile.objectName + "Value"
            visible: tile.value !== ""
            text: tile.value
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
            font.pixelSize: 15
        }
        MaterialIcon {
            visible: tile.trailingIcon !== ""
            name: tile.trailingIcon
            size: tile.trailingIcon === "arrow_forward_ios" ? 14 : 20
            color: tile.enabled ? Theme.onSurfaceVariant : Qt.rgba(0.5, 0.5, 0.5, 0.5)
        }
    }
}
