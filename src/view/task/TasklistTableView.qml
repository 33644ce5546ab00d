import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Morvik

// The body of the task list page: the task cards in a virtualised masonry grid that scrolls
// and refreshes on a pull, or a placeholder when no card is shown. Each card swipes open a
// start-or-pause and a remove action (one open at a time), opens the task's details on a tap
// and the movie-database search on a long press; in edit mode a tap selects it and an info
// button opens the details.
Item {
    id: grid
    objectName: "tasklistTableView"

    property alias model: gridModel
    property alias actions: gridActions
    property alias view: view
    property alias flickable: flick
    /// The swipe row whose actions are open, if any: opening another closes it.
    property var openSwipe: null
    /// How far the grid must be pulled down to refresh.
    readonly property real pullThreshold: 72

    function closeOpenSwipe() {
        if (openSwipe)
            openSwipe.swipe.close()
        openSwipe = null
    }
    function swipeOpened(row) {
        if (openSwipe && openSwipe !== row)
            openSwipe.swipe.close()
        openSwipe = row
    }

    TaskGridModel {
        id: gridModel
        // Another search or filter lists other results: they are shown from the top.
        onQueryChanged: {
            flick.cancelFlick()
            flick.contentY = 0
        }
    }
    TaskGridActions {
        id: gridActions
        model: gridModel
    }

    Flickable {
        id: flick
        objectName: "taskGridFlickable"
        anchors.fill: parent
        visible: gridModel.count > 0
        clip: true
        contentWidth: width
        // It scrolls always, even when the cards fit.
        contentHeight: Math.max(view.contentHeight, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {
            objectName: "taskGridScrollBar"
        }

        onMovementStarted: grid.closeOpenSwipe()
        onDragEnded: {
            if (contentY < -grid.pullThreshold)
                gridActions.reloadAll()
        }

        TaskGridView {
            id: view
            objectName: "taskGridView"
            width: flick.width
            height: contentHeight
            model: gridModel
            windowWidth: grid.Window.width > 0 ? grid.Window.width : grid.width
            viewportY: flick.contentY
            viewportHeight: flick.height
            delegate: cellComponent
            // A tap between the cards closes open actions.
            TapHandler {
                onTapped: grid.closeOpenSwipe()
            }
            onAnchorShift: dy => {
                if (!flick.moving && flick.contentY > 0)
                    flick.contentY = Math.max(0, flick.contentY + dy)
            }
        }
    }

    // The pull indicator: follows the pull and is gone as soon as the grid is let go.
    Rectangle {
        objectName: "pullIndicator"
        readonly property real pull: Math.max(0, -flick.contentY)
        visible: flick.visible && pull > 0 && flick.dragging
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(pull, grid.pullThreshold) / 2
        width: 36
        height: 36
        radius: 18
        color: Theme.surface
        border.width: 2.5
        border.color: Theme.primary
        opacity: Math.min(1, pull / grid.pullThreshold)
        MaterialIcon {
            anchors.centerIn: parent
            name: "refresh"
            size: 22
            color: Theme.primary
            rotation: parent.pull * 3
        }
    }

    Component {
        id: cellComponent

        Item {
            id: cell
            property var card
            readonly property string key: card ? card.key : ""
            objectName: "taskCell"
            implicitHeight: row.implicitHeight
            height: implicitHeight

            onKeyChanged: row.swipe.close()

            SwipeDelegate {
                id: row
                objectName: "taskSwipe"
                readonly property real paneWidth: width * gridActions.actionPaneFraction(width)
                width: parent.width - info.width
                implicitHeight: cardItem.implicitHeight
                padding: 0
                // The style pads a delegate's top and bottom on its own; the card fills the row.
                verticalPadding: 0
                topInset: 0
                bottomInset: 0
                leftInset: 0
                rightInset: 0
                background: Item {}
                contentItem: TaskViewCard {
                    id: cardItem
                    card: cell.card
                }
                swipe.enabled: !Ctl.editMode
                swipe.right: Ctl.editMode ? null : actionPane
                swipe.onOpened: grid.swipeOpened(row)

                function pressedAction() {
                    const x = pressX - (width - paneWidth)
                    if (x < 0)
                        return ""
                    return x < paneWidth - 72 ? "startOrPause" : "remove"
                }

                // A press while the actions are open closes them (running the action pressed);
                // the open delegate keeps the release to itself, so the press decides.
                property bool pressClosed: false
                onPressed: {
                    pressClosed = swipe.position !== 0
                    if (!pressClosed)
                        return
                    const action = pressedAction()
                    swipe.close()
                    if (action === "startOrPause")
                        gridActions.startOrPause(cell.key)
                    else if (action === "remove")
                        gridActions.remove(cell.key)
                }
                onPressedChanged: {
                    if (!pressed && pressClosed)
                        closeLater.restart()
                }
                Timer {
                    id: closeLater
                    interval: 0
                    onTriggered: row.swipe.close()
                }
                onClicked: {
                    if (pressClosed || swipe.position !== 0) {
                        pressClosed = false
                        return
                    }
                    grid.closeOpenSwipe()
                    gridActions.tap(cell.key)
                }
                onPressAndHold: {
                    if (!Ctl.editMode && swipe.position === 0)
                        gridActions.longPress(cell.key)
                }

                Component {
                    id: actionPane
                    Item {
                        objectName: "actionPane"
                        anchors.right: parent.right
                        width: row.paneWidth
                        height: parent.height
                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            ActionCircle {
                                objectName: "startOrPauseAction"
                                color: cell.card && cell.card.actionStarts ? "#4CAF50" : "#FF9800"
                                icon: cell.card && cell.card.actionStarts ? "play_arrow" : "pause"
                            }
                            ActionCircle {
                                objectName: "removeAction"
                                color: "#F44336"
                                icon: "delete_forever"
                            }
                        }
                    }
                }
            }

            Item {
                id: info
                objectName: "infoButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: Ctl.editMode
                width: visible ? 40 : 0
                height: 40
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "info_outline"
                    size: 30
                    color: Theme.accentText
                }
                TapHandler {
                    onTapped: gridActions.info(cell.key)
                }
                // Cards are made afresh when edit mode starts: the button arrives with them.
                transform: Translate {
                    id: infoShift
                }
                ParallelAnimation {
                    running: Ctl.editMode
                    NumberAnimation {
                        target: info
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 250
                        easing.type: Easing.InOutCubic
                    }
                    NumberAnimation {
                        target: infoShift
                        property: "x"
                        from: info.width * 0.3
                        to: 0
                        duration: 250
                        easing.type: Easing.InOutCubic
                    }
                }
            }
        }
    }

    // Filtered to nothing.
    Column {
        objectName: "filteredPlaceholder"
        visible: gridModel.placeholder === "filtered"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 16
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "filter_alt"
            size: 56
            color: Theme.accentText
        }
        Label {
            width: parent.width
            text: Texts.s.filteredIsEmpty
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.accentText
        }
        Button {
            objectName: "resetFilterButton"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            icon.source: ""
            font.capitalization: Font.MixedCase
            contentItem: Row {
                spacing: 8
                MaterialIcon {
                    name: "filter_alt_off"
                    size: 20
                    color: Theme.onPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: Texts.s.clearFilter.toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.onPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: gridActions.resetFilter()
        }
    }

    // Waiting for the first task lists.
    Column {
        objectName: "waitingPlaceholder"
        visible: gridModel.placeholder === "waiting"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 16
        Shimmer {
            width: parent.width
            baseColor: Theme.dark ? "white" : Theme.primary
            content: Column {
                property color tint
                spacing: 16
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "hourglass_empty"
                    size: 56
                    color: parent.tint
                }
                Label {
                    width: parent.width
                    text: Texts.s.waitingTasks
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: parent.tint
                }
            }
        }
        Button {
            objectName: "waitingRefreshButton"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            font.capitalization: Font.MixedCase
            contentItem: Row {
                spacing: 8
                MaterialIcon {
                    name: "replay"
                    size: 20
                    color: Theme.onPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: Texts.s.refresh.toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.onPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: gridActions.reloadAll()
        }
    }
}
