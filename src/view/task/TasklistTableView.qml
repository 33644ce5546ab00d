import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Morvik

// The body of the task list page: the task cards in a virtualised masonry grid that scrolls
// and refreshes on a pull (by drag, or by the wheel at the top), or a placeholder when no card is
// shown. Each card swipes open a start-or-pause and a remove action (one open at a time), opens
// the task's details on a tap and the movie-database search on a long press or a right click;
// in edit mode a tap selects it and an info button opens the details.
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

    /// Asks the rows whose actions are still opening to close once they are open.
    signal closeOpening

    function closeOpenSwipe() {
        if (openSwipe)
            openSwipe.closePane()
        openSwipe = null
        closeOpening()
    }
    function swipeOpened(row) {
        if (openSwipe && openSwipe !== row)
            openSwipe.closePane()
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
            id: scrollBar
            objectName: "taskGridScrollBar"
            // Shown while the grid moves, and while the wheel scrolls it a notch at a time.
            active: hovered || pressed || flick.moving || wheelShown.running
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
            // The bar is shown while hovered, pressed or scrolled: its handle follows the height.
            liveExtent: scrollBar.active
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

    // Under the pull, which sees every turn first: a turning that scrolls the grid is no pull.
    WheelScroll {
        anchors.fill: flick
        enabled: flick.visible
        flickable: flick
        onScrolled: wheelShown.restart()
        Timer {
            id: wheelShown
            interval: 600
        }
    }

    WheelPull {
        id: wheelPull
        anchors.fill: flick
        enabled: flick.visible
        flickable: flick
        threshold: grid.pullThreshold
        onTurned: grid.closeOpenSwipe()
        onPulled: gridActions.reloadAll()
    }

    // The pull indicator: follows the pull and is gone as soon as the grid is let go.
    Rectangle {
        objectName: "pullIndicator"
        readonly property real pull: Math.max(0, flick.dragging ? -flick.contentY : wheelPull.pull)
        visible: flick.visible && pull > 0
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

            onKeyChanged: row.closePane()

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
                // The card slides away behind its own cell, not over the card beside it.
                clip: swipe.position !== 0
                contentItem: TaskViewCard {
                    id: cardItem
                    card: cell.card
                }
                swipe.enabled: !Ctl.editMode
                swipe.right: Ctl.editMode ? null : actionPane
                // Each pane is closed once: a second close in its closing transition ends it
                // without its end, and the row, still marked open at rest, takes its next press
                // for one on the open pane, over and over.
                property bool closing: false
                function closePane() {
                    // A pressed row does not close (the swipe refuses), so it is no close.
                    if (closing || pressed || swipe.position === 0)
                        return
                    closing = true
                    swipe.close()
                }
                // A pane still opening closes once it is open, and not from within `opened`.
                property bool closeOnceOpen: false
                swipe.onOpened: {
                    closing = false
                    if (closeOnceOpen) {
                        closeOnceOpen = false
                        closeLater.restart()
                        return
                    }
                    grid.swipeOpened(row)
                }
                swipe.onClosed: {
                    closing = false
                    closeOnceOpen = false
                }
                Connections {
                    target: grid
                    function onCloseOpening() {
                        if (!row.swipe.complete && row.swipe.position !== 0)
                            row.closeOnceOpen = true
                    }
                }

                // A press on the open row that is no swipe only closes it, once released; its
                // action buttons report their own clicks.
                property real positionAtPress: 0
                onPressed: {
                    positionAtPress = swipe.position
                    closing = false
                    closeOnceOpen = false
                }
                onPressedChanged: {
                    if (!pressed && positionAtPress !== 0 && swipe.position === positionAtPress)
                        closeLater.restart()
                }
                Timer {
                    id: closeLater
                    interval: 0
                    onTriggered: row.closePane()
                }
                onClicked: {
                    if (swipe.position !== 0)
                        return
                    grid.closeOpenSwipe()
                    gridActions.tap(cell.key)
                }
                LongPress {
                    objectName: "cardLongPress"
                    onActivated: {
                        if (!Ctl.editMode && row.swipe.position === 0)
                            gridActions.longPress(cell.key)
                    }
                }

                Component {
                    id: actionPane
                    Item {
                        objectName: "actionPane"
                        anchors.right: parent.right
                        // No extent at rest: a press there, when the swipe has not yet seen the
                        // end of its closing, would be taken for one on the open pane, over and
                        // over.
                        width: row.swipe.position !== 0 ? row.paneWidth : 0
                        height: parent.height
                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            ActionCircle {
                                objectName: "startOrPauseAction"
                                readonly property string offer: cell.card ? cell.card.startOrPause : ""
                                visible: offer !== ""
                                color: offer === "start" ? "#4CAF50" : "#FF9800"
                                icon: offer === "start" ? "play_arrow" : "pause"
                                onTriggered: {
                                    row.closePane()
                                    gridActions.startOrPause(cell.key)
                                }
                            }
                            ActionCircle {
                                objectName: "removeAction"
                                color: "#F44336"
                                icon: "delete_forever"
                                onTriggered: {
                                    row.closePane()
                                    gridActions.remove(cell.key)
                                }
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
                // Cards are made afresh when edit mode starts: the button arrives with them, once.
                // Not bound to the mode: every notification of the state would start it again.
                transform: Translate {
                    id: infoShift
                }
                Component.onCompleted: {
                    if (Ctl.editMode)
                        infoArrival.start()
                }
                ParallelAnimation {
                    id: infoArrival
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
