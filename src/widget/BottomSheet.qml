import QtQuick
import QtQuick.Controls
import Morvik

// A modal sheet rising from the bottom, on the window's background with rounded top corners,
// no taller than its content and lifted above an on-screen keyboard. A sheet opened through
// Sheets reports how it closed exactly once: finish(value), or dismissed when it closes otherwise
// (Cancel, a tap outside, Escape). It destroys itself once closed. Once the user changed one of
// its fields, or it holds other input of the user's (`holdsInput`: picked files, a chosen kind),
// a tap outside no longer closes it, which would throw the input away; Cancel and Escape still do.
// A notice never covers an open sheet: it lies above it (NoticeRoom).
Popup {
    id: sheet

    property int sheetId: -1
    property bool answered: false
    property bool destroyOnClose: sheetId >= 0
    property bool holdsInput: false
    readonly property bool keepsInput: holdsInput || edits.edited
    readonly property real parentHeight: parent ? parent.height : 0
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    // Room is kept above the sheet for a notice while one is shown (NoticeRoom).
    readonly property real maxHeight: parentHeight - keyboardHeight - 24 - NoticeRoom.room
    // The rise runs from 0 (below the window) to 1 (shown); animating it instead of y keeps y bound,
    // so a sheet whose content grows after it opened stays on the window.
    property real rise: 1

    function finish(value) {
        if (answered)
            return
        answered = true
        if (sheetId >= 0)
            Sheets.finish(sheetId, value)
        close()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: keepsInput ? Popup.CloseOnEscape : Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: parent ? Math.min(parent.width, 720) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parentHeight - (keyboardHeight + height) * rise
    height: Math.min(implicitHeight, maxHeight)
    padding: 0
    topPadding: 8
    bottomPadding: 16

    InputWatch {
        id: edits
        root: sheet.contentItem
    }

    onAboutToShow: {
        edits.reset()
        NoticeRoom.add(sheet)
    }
    Component.onDestruction: NoticeRoom.remove(sheet)
    onClosed: {
        NoticeRoom.remove(sheet)
        if (!answered) {
            answered = true
            if (sheetId >= 0)
                Sheets.dismiss(sheetId)
        }
        if (destroyOnClose)
            destroy()
    }

    enter: Transition {
        NumberAnimation {
            property: "rise"
            from: 0
            to: 1
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "rise"
            to: 0
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    Overlay.modal: Rectangle {
        color: "#80000000"
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.sheetBackground
        }
        // Square bottom corners.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 16
            color: Theme.sheetBackground
        }
    }
}
