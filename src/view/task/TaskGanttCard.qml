import QtQuick
import QtQuick.Controls
import Morvik

// A task's life as a three-row timeline: creation to adding, adding to completion (or its
// estimate), completion to now; each bar a third of the card wide, with the dates of the
// boundaries beside the bars. `task` is a TaskModel (or a shared pointer to one).
Rectangle {
    id: card
    objectName: "taskGanttCard"

    property var task
    property color createdColor: "grey"
    property color addedColor: "#58BFEC"
    /// Material pink, as on the task cards; the white bar text stays readable on it.
    property color doneColor: "#E91E63"
    /// Stands in for the clock when valid.
    property date fixedNow
    property alias info: gantt
    readonly property real third: (width - 26) / 3

    TaskGanttInfo {
        id: gantt
        task: card.task
        fixedNow: card.fixedNow
    }

    implicitHeight: rows.implicitHeight + 16
    radius: 16
    color: Theme.surface

    component Bar: Rectangle {
        property alias text: label.text
        width: card.third
        height: 26
        radius: 3
        Label {
            id: label
            anchors.centerIn: parent
            width: parent.width - 4
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
        }
    }
    component Caption: Row {
        property string caption
        property string date
        property color tint
        property string arrow: "arrow_left"
        spacing: 2
        MaterialIcon {
            name: parent.arrow
            size: 16
            color: parent.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            Label {
                text: caption
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: tint
            }
            Label {
                text: date
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: tint
            }
        }
    }

    Column {
        id: rows
        x: 16
        y: 8
        width: parent.width - 26
        spacing: 6

        Row {
            spacing: 4
            Bar {
                objectName: "creationBar"
                color: card.createdColor
                text: gantt.creationBar
            }
            Caption {
                caption: Texts.s.addedDate
                date: gantt.addedDate
                tint: card.addedColor
            }
        }
        Item {
            width: parent.width
            height: Math.max(addingBar.height, createdCaption.implicitHeight)
            Caption {
                id: createdCaption
                width: card.third
                caption: Texts.s.dateCreated
                date: gantt.createdDate
                tint: card.createdColor
                arrow: "arrow_right"
            }
            Bar {
                id: addingBar
                objectName: "addingBar"
                x: card.third
                anchors.verticalCenter: parent.verticalCenter
                color: gantt.addingOpen ? "orange" : card.addedColor
                text: gantt.addingBar
            }
            Caption {
                anchors.right: parent.right
                caption: Texts.s.now
                date: gantt.nowDate
                tint: Theme.onSurface
                arrow: "arrow_drop_down"
            }
        }
        Row {
            spacing: 4
            layoutDirection: Qt.RightToLeft
            width: parent.width
            Bar {
                objectName: "completionBar"
                color: card.doneColor
                text: gantt.completionBar
            }
            Caption {
                caption: gantt.doneCaption
                date: gantt.doneDate
                tint: card.doneColor
                arrow: "arrow_right"
            }
        }
    }
}
