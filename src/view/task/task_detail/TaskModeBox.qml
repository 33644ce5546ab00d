import QtQuick
import QtQuick.Controls
import Morvik

// The three-state box of a Transmission seeding mode: indeterminate by global, ticked limit
// to, unticked unlimited. A tap asks the view-model for the next mode and shows what it holds.
CheckBox {
    id: box

    /// The check state the view-model shows (Qt.Unchecked, Qt.PartiallyChecked, Qt.Checked).
    property int boxState: Qt.Unchecked
    signal cycled

    tristate: true
    checkState: boxState
    nextCheckState: function () {
        box.cycled()
        return box.boxState
    }
    onClicked: checkState = Qt.binding(() => box.boxState)
}
