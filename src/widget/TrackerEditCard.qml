import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Adds trackers to a task, one address per line, or edits or removes one of them.
// Add mode (no tracker) closes with {"addTrackers": text}; edit mode with {"editedTracker": text}
// on save, or {"remove": true} on a second press of the remove button within five seconds of the
// first. Cancel or a tap outside closes it with nothing.
BottomSheet {
    id: sheet
    objectName: "trackerEditCard"

    /// The tracker to edit, a map with its "announce" address; none for add mode.
    property var tracker: null

    readonly property bool editing: tracker !== null && tracker !== undefined
    readonly property bool armed: removal.armed

    TwoPressGuard {
        id: removal
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "dns"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: sheet.editing ? Texts.s.editServer : Texts.s.newServer
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        TextArea {
            id: address
            objectName: "trackerField"
            Layout.fillWidth: true
            text: sheet.editing ? String(sheet.tracker.announce || "") : ""
            textFormat: TextEdit.PlainText
            wrapMode: sheet.editing ? TextEdit.NoWrap : TextEdit.WrapAnywhere
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
            selectByMouse: true
            leftPadding: 16
            rightPadding: 16
            topPadding: 14
            bottomPadding: 14
            // Edit mode holds one line: a line break would make a second address. Return is
            // refused, and so is a line break that comes with pasted text.
            Keys.onReturnPressed: event => {
                event.accepted = sheet.editing
            }
            Keys.onEnterPressed: event => {
                event.accepted = sheet.editing
            }
            onTextChanged: {
                if (!sheet.editing)
                    return
                const line = EditCards.oneLine(text)
                if (line === text)
                    return
                const cursor = cursorPosition - (text.length - line.length)
                text = line
                cursorPosition = Math.max(0, Math.min(cursor, line.length))
            }
            background: Rectangle {
                radius: 16
                color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
            }
        }
        Label {
            objectName: "trackerReminder"
            Layout.fillWidth: true
            text: sheet.editing ? Texts.s.removeServerReminder : Texts.s.newServerReminder
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: "grey"
        }

        FilledButton {
            objectName: "addTrackersButton"
            visible: !sheet.editing
            Layout.alignment: Qt.AlignHCenter
            text: Texts.s.saveChanges.toUpperCase()
            onClicked: sheet.finish(EditCards.addTrackers(address.text))
        }

        RowLayout {
            visible: sheet.editing
            Layout.alignment: Qt.AlignHCenter
            spacing: 0

            FilledButton {
                id: removeButton
                objectName: "removeTrackerButton"
                accent: Theme.red
                textColor: "white"
                text: Texts.s.removeServer.toUpperCase() + (sheet.armed ? " ?" : "")
                implicitWidth: Math.max(labelColumn.implicitWidth, 0) + leftPadding + rightPadding
                Behavior on implicitWidth {
                    NumberAnimation {
                        duration: 250
                    }
                }
                // The label, and the bar beneath it while armed, centred in the button.
                contentItem: Item {
                    implicitWidth: labelColumn.implicitWidth
                    implicitHeight: labelColumn.implicitHeight
                    Column {
                        id: labelColumn
                        anchors.centerIn: parent
                        spacing: 2
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: removeButton.text
                            textFormat: Text.PlainText
                            font: removeButton.font
                            color: "white"
                        }
                        // Fills in the five seconds the removal stays armed.
                        Rectangle {
                            objectName: "removeArmedBar"
                            visible: sheet.armed
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 150
                            height: 2
                            color: "white"
                            Rectangle {
                                id: fill
                                height: parent.height
                                color: Theme.red
                                width: 0
                                NumberAnimation on width {
                                    running: sheet.armed
                                    from: 0
                                    to: 150
                                    duration: removal.armedMs
                                }
                            }
                        }
                    }
                }
                onClicked: {
                    if (removal.press())
                        sheet.finish(EditCards.removeTracker())
                }
            }
            // The save button and its gap go while the removal is armed and come back after.
            Item {
                visible: !sheet.armed
                implicitWidth: 8
            }
            FilledButton {
                id: saveButton
                objectName: "saveTrackerButton"
                visible: !sheet.armed
                text: Texts.s.saveChanges.toUpperCase()
                onClicked: sheet.finish(EditCards.editedTracker(address.text))
                Connections {
                    target: removal
                    function onArmedChanged() {
                        if (!removal.armed)
                            comeBack.restart()
                    }
                }
                transform: Translate {
                    id: slide
                }
                ParallelAnimation {
                    id: comeBack
                    NumberAnimation {
                        target: saveButton
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 250
                    }
                    NumberAnimation {
                        target: slide
                        property: "y"
                        from: saveButton.height / 2
                        to: 0
                        duration: 250
                    }
                }
            }
        }
    }
}
