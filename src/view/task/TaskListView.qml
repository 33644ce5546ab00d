import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// The task list page: the app bar with its two modes (list title, drawer and add-task button;
// or, in edit mode, the search field with the counter and the select-all button), the body
// (the task grid or a placeholder) and, in edit mode, the batch button with its menu.
Page {
    id: root
    objectName: "TaskListView"

    property alias model: listModel

    TaskListViewModel {
        id: listModel
    }

    // The search field starts empty each time edit mode is entered; the drawer exists only
    // outside edit mode. A hidden field keeps the focus it had, and its cursor would go on
    // blinking unseen, each blink a frame: the field gives the focus up when edit mode ends.
    // The batch menu lies in the window's overlay, not in its button: hiding the button leaves
    // it open, and an item that ends edit mode remakes the menu's items before the menu can
    // close on its own. However edit mode ends, the menu closes with it.
    readonly property bool editing: listModel.editMode
    onEditingChanged: {
        if (editing) {
            search.clear()
            search.forceActiveFocus()
            drawer.close()
            return
        }
        batchMenu.close()
        if (search.activeFocus)
            search.focus = false
    }

    // The keyboard's forms of the page's gestures: they act only while the page is shown and
    // no sheet, menu or drawer is open over it.
    Shortcut {
        objectName: "refreshShortcut"
        sequences: ["F5", "Ctrl+R"]
        enabled: root.visible && listModel.body === "tasks"
        onActivated: gridArea.actions.reloadAll()
    }
    Shortcut {
        objectName: "searchShortcut"
        sequences: [StandardKey.Find]
        enabled: root.visible
        onActivated: {
            if (listModel.editMode)
                search.forceActiveFocus()
            else
                listModel.toggleEditMode()
        }
    }
    Shortcut {
        objectName: "leaveEditModeShortcut"
        sequences: ["Esc"]
        enabled: root.visible && listModel.editMode
        onActivated: listModel.toggleEditMode()
    }

    background: Rectangle {
        color: Theme.background
    }

    header: Rectangle {
        objectName: "taskListAppBar"
        implicitHeight: 56
        color: Theme.appBar

        RowLayout {
            anchors.fill: parent
            anchors.rightMargin: 4
            spacing: 0

            Item {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56

                ModeSwap {
                    anchors.fill: parent
                    shown: !listModel.editMode
                    BarButton {
                        objectName: "drawerButton"
                        anchors.centerIn: parent
                        iconName: "menu"
                        onClicked: drawer.open()
                    }
                }
                ModeSwap {
                    anchors.fill: parent
                    shown: listModel.editMode
                    fromBelow: true
                    BarButton {
                        objectName: "selectAllButton"
                        anchors.centerIn: parent
                        iconName: listModel.selectAllState === "none" ? "radio_button_unchecked" : listModel.selectAllState === "all" ? "check_circle" : "tonality"
                        onClicked: listModel.selectAll()
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ModeSwap {
                    anchors.fill: parent
                    shown: !listModel.editMode
                    Column {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 0
                        Text {
                            objectName: "listTitle"
                            width: parent.width
                            text: listModel.listTitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.onAppBar
                            font.family: Theme.titleFont
                            font.pixelSize: 18
                            font.weight: Font.Medium
                        }
                        Row {
                            objectName: "filterSummary"
                            visible: listModel.filterMarks.length > 0
                            spacing: 2
                            Text {
                                text: Texts.s.filter.toUpperCase() + ": "
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                color: "white"
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Repeater {
                                model: listModel.filterMarks
                                delegate: MaterialIcon {
                                    required property string modelData
                                    name: modelData
                                    size: 12
                                    color: "white"
                                }
                            }
                        }
                    }
                }
                ModeSwap {
                    anchors.fill: parent
                    shown: listModel.editMode
                    fromBelow: true
                    TextField {
                        id: search
                        objectName: "searchField"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: Texts.s.searchSomething
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.6)
                        color: "white"
                        Material.accent: "white"
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                        topPadding: 4
                        bottomPadding: 4
                        leftPadding: 0
                        rightPadding: counter.implicitWidth + 8
                        background: Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: "white"
                        }
                        onTextEdited: listModel.search(text)

                        Text {
                            id: counter
                            objectName: "selectionCounter"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: listModel.counter
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 12
                        }
                    }
                }
            }

            ModeSwap {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 56
                shown: !listModel.editMode
                BarButton {
                    objectName: "addTaskButton"
                    anchors.centerIn: parent
                    iconName: "add"
                    enabled: listModel.canAddTask
                    onClicked: listModel.addTask()
                }
            }
            Item {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 56
                visible: listModel.showFilterButton
                BarButton {
                    objectName: "filterButton"
                    anchors.centerIn: parent
                    iconName: "filter_list"
                    onClicked: Sheets.openSheet("FilterSelectionCard", {})
                }
            }
            Item {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                BarButton {
                    objectName: "searchButton"
                    anchors.centerIn: parent
                    iconName: listModel.editMode ? "search_off" : "manage_search"
                    onClicked: listModel.toggleEditMode()
                }
            }
        }
    }

    Item {
        id: body
        anchors.fill: parent

        NasConfIsEmptyView {
            anchors.fill: parent
            visible: listModel.body === "empty"
        }

        TasklistTableView {
            id: gridArea
            anchors.fill: parent
            visible: listModel.body === "tasks"
        }

        ColumnLayout {
            objectName: "noEnabledConfiguration"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 480)
            visible: listModel.body === "disabled"
            spacing: 16
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "playlist_add_check"
                size: 56
                color: Theme.accentText
            }
            Label {
                Layout.fillWidth: true
                text: Texts.s.noEnabledConfiguration
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.accentText
            }
        }

        RoundButton {
            id: batchButton
            objectName: "batchButton"
            visible: listModel.editMode
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            implicitWidth: 44
            implicitHeight: 44
            contentItem: MaterialIcon {
                name: "more_horiz"
                size: 22
                color: "white"
            }
            background: Rectangle {
                radius: 22
                color: Theme.dark ? Theme.primaryContainer : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.8)
            }
            onClicked: batchMenu.open()

            Menu {
                id: batchMenu
                objectName: "batchMenu"
                y: -height - 8
                x: batchButton.width - width
                background: Rectangle {
                    implicitWidth: 260
                    radius: 25
                    color: Theme.sheetBackground
                    border.color: Qt.rgba(0, 0, 0, 0.12)
                }
                Repeater {
                    model: listModel.batchItems
                    delegate: MenuItem {
                        required property var modelData
                        objectName: "batchItem_" + modelData.action
                        height: 48
                        enabled: modelData.enabled
                        contentItem: RowLayout {
                            spacing: 8
                            opacity: enabled ? 1 : 0.4
                            MaterialIcon {
                                name: modelData.icon
                                size: 22
                                color: modelData.iconColor === "green" ? Theme.green : modelData.iconColor === "orange" ? "#FF9800" : modelData.iconColor === "red" ? Theme.red : Theme.accentText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.label
                                textFormat: Text.PlainText
                                color: Theme.onSurface
                            }
                        }
                        onTriggered: listModel.runBatch(modelData.action)
                    }
                }
            }
        }
    }

    TaskListDrawerView {
        id: drawer
        parent: Overlay.overlay
        // Its edge drag belongs to the task page alone.
        interactive: root.visible && !listModel.editMode
    }
}
