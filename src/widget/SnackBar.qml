import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The message of SnackBarModel across the bottom of the window, with its detail sheet. It is a
// popup stacked above every sheet, dialog and drawer, so that a message given while one is open
// can be read; it is not modal, takes no keyboard focus and never closes by itself, so the sheet
// under it keeps its input and a tap on the bar reaches the bar alone. While a sheet is open it
// lies above the sheet instead of over its foot (NoticeRoom), and while the pointer rests on it,
// it stays.
Popup {
    id: snack
    objectName: "snackPopup"

    /// The space kept free under the bar (the bottom navigation).
    property real lift: 0

    parent: Overlay.overlay
    z: 1000
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    visible: SnackBarModel.shown
    x: 0
    y: NoticeRoom.sheetTop >= 0 ? Math.max(0, NoticeRoom.sheetTop - height - NoticeRoom.gap)
                                : parent ? parent.height - height - lift : 0
    width: parent ? parent.width : 0
    padding: 0
    background: null
    enter: null
    exit: null

    Binding {
        target: NoticeRoom
        property: "noticeHeight"
        // The bar's own height: the popup's may be clamped to the window while it moves.
        value: snack.visible ? bar.implicitHeight : 0
    }

    contentItem: Rectangle {
        id: bar
        objectName: "snackBar"

        readonly property color textColor: "white"

        visible: SnackBarModel.shown
        color: SnackBarModel.tone === SnackBarModel.Red ? "#f44336"
             : SnackBarModel.tone === SnackBarModel.Green ? "#4caf50"
             : "#323232"
        implicitHeight: Math.max(48, row.implicitHeight + 28)

        HoverHandler {
            objectName: "snackHover"
            onHoveredChanged: SnackBarModel.hold(hovered)
        }
        Component.onCompleted: SnackBarModel.setBar(bar)

        function openDetail() {
            SnackBarModel.tapMessage()
        }
        function hide() {
            SnackBarModel.close()
        }

        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                Text {
                    objectName: "snackTitle"
                    Layout.fillWidth: true
                    visible: SnackBarModel.title !== ""
                    text: SnackBarModel.title
                    textFormat: Text.PlainText
                    color: bar.textColor
                    font.pixelSize: 14
                    font.bold: true
                    wrapMode: Text.Wrap
                }

                // The message's line: the lead (a daemon's reason) cut to the line, then the
                // message; a tap anywhere on it opens the detail.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: Math.max(lead.visible ? lead.implicitHeight : 0,
                                             message.implicitHeight)

                    // Placed by hand: the lead takes what SHOW MORE leaves of the line, and no
                    // more than its own width.
                    Text {
                        id: lead
                        objectName: "snackLead"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth,
                                                    parent.width - message.implicitWidth - 8))
                        visible: SnackBarModel.lead !== ""
                        text: SnackBarModel.lead
                        textFormat: Text.PlainText
                        color: bar.textColor
                        font.pixelSize: 14
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    UnderlinedText {
                        id: message
                        objectName: "snackMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        x: lead.visible ? lead.width + 8 : 0
                        // Behind a lead the message keeps its whole width.
                        width: lead.visible ? implicitWidth : parent.width
                        text: SnackBarModel.message
                        color: bar.textColor
                        underlined: SnackBarModel.title !== ""
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: SnackBarModel.opensDetail
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: SnackBarModel.tapMessage()
                    }
                }
            }

            Text {
                objectName: "snackClose"
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Material Icons"
                font.pixelSize: 24
                text: "\ue5cd"
                color: bar.textColor

                MouseArea {
                    anchors.fill: parent
                    onClicked: SnackBarModel.close()
                }
            }
        }

        SnackDetailSheet {
            id: sheet
            // Over the bar, in the window's overlay even while the bar is hidden.
            parent: snack.parent
            z: snack.z + 1
        }

        Connections {
            target: SnackBarModel
            function onDetailRequested(detail) {
                sheet.text = detail
                sheet.open()
            }
        }
    }
}
