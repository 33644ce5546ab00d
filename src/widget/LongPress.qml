import QtQuick

// The long press of the tile it is put in, in both its forms: the tile's own press held (its
// `pressAndHold`, a button's or a mouse area's) and, on the desktop, a right click anywhere over
// the tile. A right click runs `activated` and nothing else: the tile never sees its press, so
// it neither shows it nor takes it for a tap. Left presses pass through to the tile.
MouseArea {
    id: area

    signal activated

    anchors.fill: parent
    acceptedButtons: Qt.RightButton
    onClicked: area.activated()

    Connections {
        target: area.parent
        function onPressAndHold() {
            area.activated()
        }
    }
}
