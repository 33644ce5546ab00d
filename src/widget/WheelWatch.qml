import QtQuick

// Sees every turn of the mouse wheel over the items beneath it and passes it on to them; presses
// pass through untouched.
MouseArea {
    signal turned(var wheel)

    acceptedButtons: Qt.NoButton
    onWheel: wheel => {
        wheel.accepted = false
        turned(wheel)
    }
}
