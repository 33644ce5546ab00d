import QtQuick
import QtQuick.Controls
import Morvik

// A white icon button of the task list's app bar; greyed while disabled.
ToolButton {
    id: button

    property string iconName

    implicitWidth: 48
    implicitHeight: 48
    font.capitalization: Font.MixedCase
    contentItem: MaterialIcon {
        name: button.iconName
        color: "white"
        opacity: button.enabled ? 1 : 0.38
    }
}
