import QtQuick

// The mouse wheel's form of the pull to refresh: turning the wheel towards the top while the list
// stands still at its top pulls it, as far as the turns add up; past `threshold` it runs `pulled`
// once. A pause in the turning lets go, and only a new turning pulls again: a turning that
// scrolled the list up to its top does not pull. The list below still gets every turn.
WheelWatch {
    id: area

    /// The list that is pulled.
    required property Flickable flickable
    property real threshold: 72
    /// How far the wheel has pulled the list so far.
    property real pull: 0
    /// This turning has refreshed already.
    property bool spent: false

    signal pulled

    onTurned: wheel => {
        // One notch of a wheel (120) pulls 30 units; a touchpad gives its pixels.
        const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 4
        if (dy <= 0) {
            pull = 0
            return
        }
        letGo.restart()
        if (!flickable.atYBeginning || flickable.moving) {
            pull = 0
            spent = true
            return
        }
        if (spent)
            return
        pull += dy
        if (pull >= threshold) {
            pull = 0
            spent = true
            area.pulled()
        }
    }

    Timer {
        id: letGo
        interval: 400
        onTriggered: {
            area.pull = 0
            area.spent = false
        }
    }
}
