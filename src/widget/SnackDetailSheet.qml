import QtQuick
import QtQuick.Controls

// The full text behind a snack bar: a modal sheet from the bottom, at most two thirds of the
// window high, closed by tapping outside it.
// It rises and falls by itself: nothing drags it.
Popup {
    id: sheet
    objectName: "snackDetailSheet"

    property string text
    readonly property real parentHeight: parent ? parent.height : 0

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    x: 0
    y: parentHeight - height
    width: parent ? parent.width : 0
    height: Math.min(body.contentHeight, parentHeight * 2 / 3)
    padding: 0

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parentHeight
            to: sheet.parentHeight - sheet.height
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parentHeight - sheet.height
            to: sheet.parentHeight
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    Overlay.modal: Rectangle {
        color: "#80000000"
    }

    background: Rectangle {
        color: sheet.palette.window
    }

    Flickable {
        id: body
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: detail.implicitHeight + 50
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Label {
            id: detail
            objectName: "snackDetailText"
            x: 25
            y: 25
            width: body.width - 50
            wrapMode: Text.Wrap
            text: sheet.text
        }
    }
}
