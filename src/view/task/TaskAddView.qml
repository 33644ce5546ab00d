import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// The add-task sheet: torrent files and links for one server, with a save folder and the
// options of the server's kind.
//
//   Sheets.openSheet("TaskAddView", {text: link}, function (count) { ... })
// Props:
//   text  the links the sheet opens with ("" or absent: none), one per line.
// Closed with the number of torrent files and links submitted; "Cancel" closes it with 0, Escape
// with nothing, and so does a tap outside until a field was changed.
BottomSheet {
    id: sheet
    objectName: "taskAddView"

    property string text

    holdsInput: add.dirty

    readonly property TaskAddViewModel add: TaskAddViewModel {
        objectName: "taskAddModel"
        text: sheet.text
        onSubmitted: count => sheet.finish(count)
    }

    component OptionCard: Rectangle {
        id: optionCard

        property string title
        property string explanation
        default property alias content: extra.data
        property alias trailing: trailingSlot.data

        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 20
        radius: 12
        color: "transparent"
        border.color: Theme.primary
        border.width: 1

        ColumnLayout {
            id: cardColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: optionCard.title
                        textFormat: Text.PlainText
                        color: Theme.onSurface
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: optionCard.explanation
                        textFormat: Text.PlainText
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                    }
                }
                Item {
                    id: trailingSlot
                    implicitWidth: childrenRect.width
                    implicitHeight: childrenRect.height
                }
            }
            ColumnLayout {
                id: extra
                Layout.fillWidth: true
                spacing: 6
                visible: children.length > 0
            }
        }
    }

    component SwitchCard: OptionCard {
        id: switchCard

        property bool checked
        property string switchName
        signal toggled(bool on)

        trailing: Switch {
            objectName: switchCard.switchName
            checked: switchCard.checked
            onToggled: switchCard.toggled(checked)
        }
    }

    // A card whose number changes by dragging sideways anywhere on it.
    component DragCard: OptionCard {
        id: dragCard

        property string shown
        property string areaName
        signal moved(real dx)

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: dragCard.shown
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.displayFont
            font.pixelSize: 36
        }
        MouseArea {
            objectName: dragCard.areaName
            parent: dragCard
            anchors.fill: parent
            preventStealing: true
            property real lastX: 0
            onPressed: mouse => lastX = mouse.x
            onPositionChanged: mouse => {
                dragCard.moved(mouse.x - lastX)
                lastX = mouse.x
            }
        }
    }

    component ServerMenu: RowLayout {
        spacing: 8
        MaterialIcon {
            name: "dns"
            color: Theme.accentText
        }
        SheetComboBox {
            id: box
            objectName: "serverMenu"
            Layout.fillWidth: true
            model: sheet.add.servers
            currentIndex: sheet.add.selectedIndex
            // A new list (every poll brings new free space) sends the box back to its first entry.
            onModelChanged: currentIndex = Qt.binding(() => sheet.add.selectedIndex)
            displayText: sheet.add.serverMenuText
            onActivated: index => sheet.add.chooseServer(index)
            contentItem: Label {
                leftPadding: 12
                rightPadding: box.indicator.width + 4
                text: box.displayText
                textFormat: Text.PlainText
                color: sheet.add.hasServer ? Theme.onSurface : Theme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
            }
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: box.width
                enabled: modelData.enabled
                contentItem: RowLayout {
                    spacing: 6
                    Label {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBaseline
                        text: modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: modelData.enabled ? Theme.onSurface : "grey"
                    }
                    Label {
                        Layout.alignment: Qt.AlignBaseline
                        text: modelData.note
                        textFormat: Text.PlainText
                        color: "grey"
                        font.pixelSize: 10
                    }
                }
            }
        }
    }

    FilePickerDialog {
        id: fileDialog
        title: Texts.s.selectFile
        over: sheet
        onAccepted: paths => sheet.add.addFiles(paths)
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "add_circle"
            color: Theme.accentText
        }
        title: Label {
            text: Texts.s.newTask
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        action: SheetCancelButton {
            objectName: "taskAddCancel"
            onClicked: sheet.finish(0)
        }

        // No server chosen yet: the menu alone, centred.
        ColumnLayout {
            objectName: "serverChoice"
            visible: !sheet.add.hasServer
            Layout.fillWidth: false
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            spacing: 12
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "dns"
                size: 56
                color: Theme.accentText
            }
            ServerMenu {
                Layout.fillWidth: false
                Layout.preferredWidth: 300
            }
        }

        Flickable {
            id: scroller
            objectName: "taskAddOptions"
            visible: sheet.add.hasServer
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? Math.min(contentHeight, sheet.maxHeight - 140) : 0
            contentHeight: cards.implicitHeight
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // A tap beside the fields takes the keyboard focus away from them.
            TapHandler {
                onTapped: submitButton.forceActiveFocus()
            }

            ColumnLayout {
                id: cards
                width: scroller.width
                spacing: 10

                OptionCard {
                    title: Texts.s.downloadDir
                    explanation: Texts.s.downloadDirExplanation
                    trailing: ToolButton {
                        objectName: "savePathMenuButton"
                        enabled: sheet.add.savePaths.length > 0
                        contentItem: MaterialIcon {
                            name: "folder_special"
                            color: parent.enabled ? Theme.accentText : "grey"
                        }
                        onClicked: savePathMenu.open()
                        Menu {
                            id: savePathMenu
                            objectName: "addSavePathMenu"
                            Repeater {
                                model: sheet.add.savePaths
                                PlainMenuItem {
                                    required property string modelData
                                    text: modelData
                                    onTriggered: sheet.add.chooseSavePath(modelData)
                                }
                            }
                        }
                    }
                    TextField {
                        objectName: "folderField"
                        Layout.fillWidth: true
                        text: sheet.add.folder
                        selectByMouse: true
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                        onTextEdited: sheet.add.folder = text
                        background: Rectangle {
                            implicitHeight: 40
                            radius: 20
                            color: Theme.surfaceVariant
                        }
                        leftPadding: 16
                        rightPadding: 16
                    }
                }

                SwitchCard {
                    visible: sheet.add.showRememberDir
                    switchName: "rememberDirSwitch"
                    title: Texts.s.rememberDownloadDir
                    explanation: Texts.s.rememberDownloadDirExplanation
                    checked: sheet.add.rememberDir
                    onToggled: on => sheet.add.rememberDir = on
                }

                OptionCard {
                    visible: sheet.add.showCategory
                    title: Texts.s.setCategory
                    SheetComboBox {
                        id: categoryBox
                        objectName: "categoryBox"
                        Layout.fillWidth: true
                        model: sheet.add.categories
                        textRole: "name"
                        currentIndex: -1
                        displayText: sheet.add.category !== "" ? sheet.add.category
                                                               : Texts.s.chooseCategory
                        onActivated: index => sheet.add.chooseCategory(sheet.add.categories[index].name)
                        delegate: ItemDelegate {
                            required property var modelData
                            width: categoryBox.width
                            contentItem: ColumnLayout {
                                spacing: 0
                                Label {
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    color: Theme.onSurface
                                }
                                Label {
                                    visible: modelData.savePath !== ""
                                    text: modelData.savePath
                                    textFormat: Text.PlainText
                                    color: "grey"
                                    font.pixelSize: 10
                                }
                            }
                        }
                    }
                }

                OptionCard {
                    title: Texts.s.torrentUrl
                    explanation: Texts.s.torrentUrlExplanation
                    trailing: ToolButton {
                        objectName: "pasteButton"
                        contentItem: MaterialIcon {
                            name: "content_paste"
                            color: Theme.accentText
                        }
                        onClicked: sheet.add.paste()
                    }
                    ScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(2, Math.min(5, linksArea.lineCount)) * linksArea.font.pixelSize * 1.5 + 16
                        TextArea {
                            id: linksArea
                            objectName: "linksField"
                            text: sheet.add.links
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.NoWrap
                            selectByMouse: true
                            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            leftPadding: 16
                            rightPadding: 16
                            onTextChanged: if (text !== sheet.add.links) sheet.add.links = text
                            background: Rectangle {
                                radius: 12
                                color: Theme.surfaceVariant
                            }
                        }
                    }
                }

                OptionCard {
                    title: Texts.s.selectFile
                    explanation: Texts.s.selectFileExplanation
                    trailing: ToolButton {
                        objectName: "pickFilesButton"
                        contentItem: MaterialIcon {
                            name: "folder_open"
                            color: Theme.accentText
                        }
                        onClicked: fileDialog.open()
                    }
                    Label {
                        objectName: "pickNotice"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: sheet.add.pickNotice
                        textFormat: Text.PlainText
                        color: Theme.red
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: sheet.add.fileNames
                        RowLayout {
                            required property string modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 8
                            MaterialIcon {
                                name: "insert_drive_file"
                                size: 20
                                color: Theme.accentText
                            }
                            Label {
                                Layout.fillWidth: true
                                text: modelData
                                textFormat: Text.PlainText
                                color: Theme.onSurface
                                elide: Text.ElideMiddle
                            }
                            ToolButton {
                                objectName: "removeFile" + index
                                contentItem: MaterialIcon {
                                    name: "delete"
                                    size: 20
                                    color: Theme.red
                                }
                                onClicked: sheet.add.removeFile(index)
                            }
                        }
                    }
                }

                SwitchCard {
                    switchName: "autoStartSwitch"
                    title: Texts.s.autostart
                    explanation: Texts.s.autostartExplanation
                    checked: !sheet.add.paused
                    onToggled: on => sheet.add.paused = !on
                }
                SwitchCard {
                    visible: sheet.add.showQbOptions
                    switchName: "skipCheckingSwitch"
                    title: Texts.s.skipChecking
                    explanation: Texts.s.skipCheckingReminder
                    checked: sheet.add.skipChecking
                    onToggled: on => sheet.add.skipChecking = on
                }
                SwitchCard {
                    visible: sheet.add.showQbOptions
                    switchName: "sequentialSwitch"
                    title: Texts.s.sequentialDownload
                    explanation: "Enable sequential download"
                    checked: sheet.add.sequentialDownload
                    onToggled: on => sheet.add.sequentialDownload = on
                }
                SwitchCard {
                    visible: sheet.add.showQbOptions
                    switchName: "firstLastSwitch"
                    title: Texts.s.firstLastPiecePrio
                    explanation: "Prioritize download first last piece"
                    checked: sheet.add.firstLastPiecePrio
                    onToggled: on => sheet.add.firstLastPiecePrio = on
                }
                DragCard {
                    visible: sheet.add.showAria2Options
                    areaName: "splitDrag"
                    title: Texts.s.splitNum
                    explanation: Texts.s.swipeLORToAdjust
                    shown: sheet.add.splitShown
                    onMoved: dx => sheet.add.dragSplit(dx)
                }
                DragCard {
                    visible: sheet.add.showAria2Options
                    areaName: "connectionsDrag"
                    title: Texts.s.maxConnectionsPerServer
                    explanation: Texts.s.swipeLORToAdjust
                    shown: sheet.add.connectionsShown
                    onMoved: dx => sheet.add.dragConnections(dx)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ServerMenu {
                visible: sheet.add.hasServer
                Layout.fillWidth: true
            }
            Item {
                visible: !sheet.add.hasServer
                Layout.fillWidth: true
            }
            Button {
                id: submitButton
                objectName: "submitTask"
                enabled: sheet.add.canSubmit
                flat: true
                focusPolicy: Qt.StrongFocus
                text: Texts.s.newTask
                font.family: Theme.titleFont
                font.pixelSize: 18
                font.bold: true
                font.capitalization: Font.MixedCase
                contentItem: RowLayout {
                    spacing: 6
                    BusyIndicator {
                        visible: sheet.add.submitting
                        running: visible
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                    }
                    Text {
                        text: submitButton.text
                        textFormat: Text.PlainText
                        font: submitButton.font
                        color: submitButton.enabled ? Theme.accentText : "grey"
                    }
                }
                onClicked: sheet.add.submit()
            }
            Item {
                visible: !sheet.add.hasServer
                Layout.fillWidth: true
            }
        }
    }
}
