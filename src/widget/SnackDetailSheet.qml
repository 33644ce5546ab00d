import QtQuick
import QtQuick.Controls
import Morvik

// The full text behind a snack bar: a modal sheet from the bottom, at most two thirds of the
// window high, closed by tapping outside it. It rises and falls by itself: nothing drags it.
BottomSheet {
    id: sheet
    objectName: "snackDetailSheet"

    property string text

    height: Math.min(body.contentHeight, parentHeight * 2 / 3)
    topPadding: 0
    bottomPadding: 0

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
            // A daemon's error body: never markup.
            textFormat: Text.PlainText
            text: sheet.text
        }
    }
}
