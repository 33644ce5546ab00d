import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// Collects a new save location for a task, with the choice to move its data and to recheck it.
// Closed by its button with {"path", "move", "recheck"}; Cancel or a tap outside closes it with
// nothing. For an aria2 server both switches are disabled and the move switch is drawn off.
BottomSheet {
    id: sheet
    objectName: "changeLocationCard"

    property string nasUuid
    property int nasType: -1
    /// The task's current save path; "" without a task.
    property string savePath

    property bool move: true
    property bool recheck: false
    readonly property bool aria2: nasType === 2

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "drive_file_move"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: Texts.s.changeLocation
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: Texts.s.oldLocation
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                objectName: "oldLocation"
                Layout.fillWidth: true
                text: sheet.savePath !== "" ? sheet.savePath : "EMPTY"
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Theme.onSurfaceVariant
            }
        }

        CardField {
            id: field
            Layout.fillWidth: true
            label: Texts.s.newLocation
            text: sheet.savePath
            field.objectName: "newLocationField"
            ToolButton {
                id: menuButton
                objectName: "savePathMenuButton"
                contentItem: MaterialIcon {
                    name: "playlist_add_check"
                    color: Theme.accentText
                }
                onClicked: pathMenu.open()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: Texts.s.moveData
                textFormat: Text.PlainText
                color: Theme.onSurface
            }
            Switch {
                objectName: "moveSwitch"
                enabled: !sheet.aria2
                checked: sheet.aria2 ? false : sheet.move
                onToggled: sheet.move = checked
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: Texts.s.recheck
                textFormat: Text.PlainText
                color: Theme.onSurface
            }
            Switch {
                objectName: "recheckSwitch"
                enabled: !sheet.aria2
                checked: sheet.recheck
                onToggled: sheet.recheck = checked
            }
        }

        FilledButton {
            objectName: "changeLocationButton"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.s.changeLocation.toUpperCase()
            onClicked: sheet.finish(EditCards.location(field.text, sheet.move, sheet.recheck))
        }
    }

    // The save folders of all servers' tasks, read afresh each time the menu opens.
    Popup {
        id: pathMenu
        objectName: "savePathMenu"
        property var paths: []
        // The keys are the open menu's: Escape closes it and leaves the card open.
        focus: true
        parent: menuButton
        x: menuButton.width - width
        y: menuButton.height
        width: Math.min(sheet.width - 32, 520)
        height: Math.min(pathList.contentHeight + topPadding + bottomPadding, sheet.parentHeight / 2)
        padding: 0
        topPadding: 12
        bottomPadding: 12
        onAboutToShow: paths = EditCards.savePaths()

        background: Rectangle {
            radius: 25
            color: Theme.surface
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
        }
        contentItem: ListView {
            id: pathList
            clip: true
            model: pathMenu.paths
            delegate: ItemDelegate {
                objectName: "savePath_" + index
                required property string modelData
                required property int index
                width: ListView.view.width
                height: 48
                leftPadding: 20
                rightPadding: 20
                text: modelData
                contentItem: Label {
                    text: parent.text
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.onSurface
                }
                onClicked: {
                    field.text = modelData
                    pathMenu.close()
                }
            }
        }
    }
}
