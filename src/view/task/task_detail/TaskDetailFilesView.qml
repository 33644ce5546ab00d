import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The files tab: the task's files with their progress, size and priority; rows are selected by
// a tap and copied by a long press or a right click; a bar at the bottom selects all, sets the
// priority of the selection or verifies the data, switches between short and whole names, and
// searches by text or by extension. The list keeps its scroll position across refreshes.
Item {
    id: view
    objectName: "taskDetailFilesView"

    /// The detail screen's view-model, when shown in the screen.
    property var detail
    property var task: detail ? detail.currentTask : undefined
    property alias files: files

    TaskFilesModel {
        id: files
        task: view.task
        gone: view.detail ? view.detail.gone : false
    }

    // Opaque, so that the squared corners laid over a row's rounded shape do not darken it.
    readonly property color selectedColor: Theme.dark ? "grey" : Qt.tint(Theme.surface, Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.6))

    Label {
        objectName: "noFilesReminder"
        anchors.centerIn: list
        visible: files.fileCount === 0
        text: Texts.s.noFilesReminder
        textFormat: Text.PlainText
        color: Theme.onSurfaceVariant
    }

    ListView {
        id: list
        objectName: "fileList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        anchors.margins: 12
        clip: true
        model: files
        visible: files.fileCount > 0
        ScrollBar.vertical: ScrollBar {}
        onActiveFocusChanged: if (activeFocus && files.searchMode)
            exitButton.forceActiveFocus()

        delegate: Item {
            id: row
            required property int index
            required property string name
            required property real progress
            required property bool showsBar
            required property string priorityIcon
            required property string priorityColor
            required property string priorityText
            required property string cloudIcon
            required property bool done
            required property string sizeText
            required property string indexText
            required property bool selected

            readonly property bool firstRow: index === 0
            readonly property bool lastRow: index === ListView.view.count - 1
            readonly property color textColor: selected ? "white" : Theme.onSurface

            objectName: "fileRow" + index
            width: ListView.view.width
            height: content.implicitHeight + 14 + (lastRow ? 0 : 1)

            // The rows form one block with rounded outer corners.
            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: row.lastRow ? 0 : 1
                radius: 20
                color: row.selected ? view.selectedColor : Theme.surface
                Rectangle {
                    visible: !row.firstRow
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
                Rectangle {
                    visible: !row.lastRow
                    y: parent.height - height
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
            }
            Rectangle {
                visible: !row.lastRow
                y: parent.height - 1
                width: parent.width
                height: 1
                color: Theme.outline
                opacity: 0.3
            }

            ColumnLayout {
                id: content
                x: 16
                y: 7
                width: parent.width - 32
                spacing: 3
                Label {
                    objectName: "fileName"
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    wrapMode: files.shortNames ? Text.NoWrap : Text.WrapAnywhere
                    elide: files.shortNames ? Text.ElideRight : Text.ElideNone
                    maximumLineCount: files.shortNames ? 1 : 1000
                    font.pixelSize: 14
                    color: row.textColor
                }
                ProgressBar {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 2
                    visible: row.showsBar
                    value: isNaN(row.progress) ? 0 : row.progress
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    MaterialIcon {
                        name: row.priorityIcon
                        size: 14
                        color: row.priorityColor
                    }
                    Label {
                        text: row.priorityText
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: row.textColor
                    }
                    MaterialIcon {
                        Layout.leftMargin: 6
                        name: row.cloudIcon
                        size: 14
                        color: row.done ? (Theme.dark ? "white" : Theme.primary) : "#2196F3"
                    }
                    Label {
                        objectName: "fileSize"
                        Layout.fillWidth: true
                        text: row.sizeText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: row.textColor
                    }
                    Label {
                        objectName: "fileIndex"
                        text: row.indexText
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: row.selected ? "white" : "grey"
                    }
                }
            }

            // Rows of a download without info hash take no tap (toggle refuses it) but copy.
            MouseArea {
                anchors.fill: parent
                onClicked: files.toggle(row.index)
                LongPress {
                    onActivated: files.copyRow(row.index)
                }
            }
        }
    }

    component BarButton: ToolButton {
        property string glyph
        property string tip
        property color tint: Theme.onSurface
        font.capitalization: Font.MixedCase
        PlainToolTip {
            visible: parent.hovered && parent.tip !== ""
            text: parent.tip
        }
        contentItem: MaterialIcon {
            name: parent.glyph
            size: 22
            color: parent.tint
        }
    }

    component SelectAllButton: TonalButton {
        id: selectAll
        objectName: "selectAllButton"
        text: files.selectAllLabel
        leftPadding: 14
        rightPadding: 14
        onClicked: files.selectAll()
        contentItem: Row {
            spacing: 6
            MaterialIcon {
                name: files.selectAllIcon
                size: 18
                color: Theme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: files.selectAllLabel
                textFormat: Text.PlainText
                font: selectAll.font
                color: Theme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: (files.searchMode ? searchRow.implicitHeight : normalRow.implicitHeight) + 16
        color: Theme.background
        Behavior on height {
            NumberAnimation {
                duration: 250
            }
        }

        Flow {
            id: normalRow
            objectName: "filesButtonBar"
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 6
            visible: !files.searchMode
            opacity: visible ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: 250
                }
            }

            SelectAllButton {
                visible: files.fileCount > 0 && files.commands
            }
            TonalButton {
                id: priorityButton
                objectName: "priorityButton"
                visible: files.commands && files.selectedCount > 0
                accent: "#FF9800"
                text: Texts.s.priority.toUpperCase()
                contentItem: Row {
                    spacing: 6
                    MaterialIcon {
                        name: "flag"
                        size: 18
                        color: "white"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: priorityButton.text
                        textFormat: Text.PlainText
                        font: priorityButton.font
                        color: "white"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: "#FF9800"
                }
                onClicked: priorityMenu.open()
                Menu {
                    id: priorityMenu
                    objectName: "priorityMenu"
                    y: -height
                    Repeater {
                        model: [{
                                "p": 3,
                                "text": Texts.s.priority1,
                                "color": "#F44336",
                                "icon": "flag"
                            }, {
                                "p": 2,
                                "text": Texts.s.priority0,
                                "color": "#2196F3",
                                "icon": "flag"
                            }, {
                                "p": 1,
                                "text": Texts.s.priority_1,
                                "color": "#FF9800",
                                "icon": "flag"
                            }, {
                                "p": 0,
                                "text": Texts.s.notwanted,
                                "color": "#9E9E9E",
                                "icon": "remove_circle_outline"
                            }].filter(entry => files.priorityLevels.includes(entry.p))
                        MenuItem {
                            required property var modelData
                            objectName: "priority_" + modelData.p
                            text: modelData.text
                            contentItem: Row {
                                spacing: 8
                                MaterialIcon {
                                    name: modelData.icon
                                    size: 18
                                    color: modelData.color
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: modelData.text
                                    textFormat: Text.PlainText
                                    color: Theme.onSurface
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            onTriggered: files.choosePriority(modelData.p)
                        }
                    }
                }
            }
            TonalButton {
                objectName: "reverifyButton"
                visible: files.commands && files.selectedCount === 0
                text: Texts.s.reverify.toUpperCase()
                onClicked: files.reverify()
            }
            BarButton {
                objectName: "shortNamesButton"
                glyph: files.shortNames ? "unfold_more" : "unfold_less"
                tip: (files.shortNames ? Texts.s.showMore : Texts.s.showLess).toUpperCase()
                onClicked: files.toggleShortNames()
            }
            BarButton {
                objectName: "searchButton"
                glyph: "search"
                onClicked: {
                    files.enterSearch();
                    searchField.text = "";
                    searchField.forceActiveFocus();
                }
            }
        }

        RowLayout {
            id: searchRow
            objectName: "filesSearchBar"
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 6
            visible: files.searchMode
            opacity: visible ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: 250
                }
            }

            SelectAllButton {
                visible: files.commands
            }
            TextField {
                id: searchField
                objectName: "fileSearchField"
                Layout.fillWidth: true
                placeholderText: Texts.s.searchSomething
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                selectByMouse: true
                onTextEdited: files.setSearchText(text)
                Connections {
                    target: files
                    function onModeChanged() {
                        if (searchField.text !== files.searchText)
                            searchField.text = files.searchText;
                    }
                }
            }
            BarButton {
                id: filterButton
                objectName: "filterButton"
                glyph: "filter_list"
                tip: Texts.s.filter
                onClicked: {
                    filterMenu.entries = files.extensions();
                    filterMenu.popup(filterButton, 0, -filterMenu.implicitHeight);
                }
                Menu {
                    id: filterMenu
                    objectName: "extensionMenu"
                    property var entries: []
                    Repeater {
                        model: filterMenu.entries
                        MenuItem {
                            required property var modelData
                            objectName: "extension" + modelData.extension
                            contentItem: Row {
                                spacing: 4
                                Text {
                                    text: modelData.extension
                                    textFormat: Text.PlainText
                                    color: Theme.onSurface
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: "(" + modelData.count + ")"
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    color: "grey"
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            onTriggered: files.chooseExtension(modelData.extension)
                        }
                    }
                }
            }
            BarButton {
                id: exitButton
                objectName: "exitSearchButton"
                glyph: "close"
                onClicked: {
                    searchField.text = "";
                    files.exitSearch();
                }
            }
        }
    }
}
