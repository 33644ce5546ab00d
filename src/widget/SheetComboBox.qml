import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Morvik

// A drop-down on a sheet: its box and its open list on the card colour. The list is a popup of
// the window and would otherwise take the window's background, black in the dark theme; its thin
// frame keeps it apart from a sheet of the same colour. Its entries show their names as they are.
ComboBox {
    id: box

    Material.background: Theme.surface

    delegate: PlainMenuItem {
        width: ListView.view.width
        text: box.textRole ? (Array.isArray(box.model) ? modelData[box.textRole] : model[box.textRole]) : modelData
        Material.foreground: box.currentIndex === index ? ListView.view.contentItem.Material.accent : ListView.view.contentItem.Material.foreground
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled
    }

    popup.background: Rectangle {
        radius: 4
        color: Theme.surface
        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
        layer.enabled: box.enabled
        layer.effect: ElevationEffect {
            elevation: 8
        }
    }
}
