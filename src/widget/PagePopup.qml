import QtQuick
import QtQuick.Controls
import Morvik

// A page over the whole window, bottom navigation included, as the detail screens open: modal,
// on the page colour, holding the keyboard focus from when it opens, so that Escape closes it
// (also after a click inside it took the focus to one of its controls).
Popup {
    id: page

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    x: 0
    y: 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    Overlay.modal: Rectangle {
        color: "#80000000"
    }

    background: Rectangle {
        color: Theme.background
    }
}
