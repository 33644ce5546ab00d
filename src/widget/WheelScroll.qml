import QtQuick
import Morvik

// Scrolls a list by the mouse wheel as desktop programs do, whatever its length: a notch by the
// desktop's wheel lines, a fast spin further (WheelNotches). A touchpad's turns, which come in
// pixels, are the list's own. `scrolled` tells each notch that moved the list.
MouseArea {
    id: area

    required property Flickable flickable
    property alias lineHeight: notches.lineHeight

    signal scrolled

    acceptedButtons: Qt.NoButton

    WheelNotches {
        id: notches
    }

    onWheel: wheel => {
        if (wheel.pixelDelta.y !== 0 || wheel.angleDelta.y === 0) {
            wheel.accepted = false
            return
        }
        const list = flickable
        const top = list.originY - list.topMargin
        const bottom = Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
        const to = Math.min(bottom, Math.max(top, list.contentY - notches.distance(wheel.angleDelta.y, Date.now())))
        if (to !== list.contentY) {
            list.cancelFlick()
            list.contentY = to
            area.scrolled()
        }
    }
}
