import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The open-file dialog, inside the window: one folder's folders and files, several files chosen
// with Ctrl and Shift as in other desktop programs, ".torrent files" or all files. A double
// click opens a folder or takes a file; Enter, Backspace, the arrow keys and Ctrl+A work as in
// other file dialogs. It opens in the user's home folder and then in the folder of the last
// files taken, and is tall enough for a dozen rows where the window allows it.
//
//   FilePickerDialog { title: ...; over: sheet; onAccepted: paths => ... }
Popup {
    id: dialog
    objectName: "filePickerDialog"

    property string title
    /// The modal popup (a sheet) the dialog opens over. Qt gives the mouse wheel to no item
    /// outside any open modal popup, so that popup stops being modal while the dialog is open;
    /// the dialog's own shade covers the window meanwhile.
    property var over: null
    property bool overWasModal: false
    readonly property alias picker: picker
    readonly property real rowHeight: 40

    signal accepted(var paths)

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: parent ? Math.min(parent.width - 48, 760) : 0
    height: parent ? Math.min(parent.height - 48, implicitHeight) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 16

    onAboutToShow: {
        if (over) {
            overWasModal = over.modal
            over.modal = false
        }
        picker.restart()
    }
    onOpened: list.forceActiveFocus()
    onClosed: if (over) over.modal = overWasModal

    FilePickerModel {
        id: picker
        onAccepted: paths => {
            dialog.close()
            dialog.accepted(paths)
        }
    }

    Overlay.modal: Rectangle {
        color: "#80000000"
    }

    background: Rectangle {
        radius: 12
        color: Theme.sheetBackground
        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
    }

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            ToolButton {
                objectName: "pickerUp"
                enabled: !picker.atTop
                contentItem: MaterialIcon {
                    name: "arrow_upward"
                    color: parent.enabled ? Theme.accentText : "grey"
                }
                onClicked: picker.goUp()
            }
            ToolButton {
                objectName: "pickerHome"
                contentItem: MaterialIcon {
                    name: "home"
                    color: Theme.accentText
                }
                onClicked: picker.goHome()
            }
            // The folder shown; a path typed here and Enter go there.
            TextField {
                id: folderField
                objectName: "pickerFolder"
                Layout.fillWidth: true
                text: picker.folder
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                onAccepted: {
                    if (!picker.openFolder(text))
                        text = Qt.binding(() => picker.folder)
                    list.forceActiveFocus()
                }
            }
        }

        ListView {
            id: list
            objectName: "pickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A dozen rows and a half, so that the list reads as one that goes on.
            Layout.preferredHeight: 12.5 * dialog.rowHeight
            clip: true
            model: picker
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}

            // The model keeps the current row; the list only shows it.
            Connections {
                target: picker
                function onCurrentRowChanged() {
                    if (picker.currentRow >= 0)
                        list.positionViewAtIndex(picker.currentRow, ListView.Contain)
                }
                function onFolderChanged() {
                    list.positionViewAtBeginning()
                }
            }

            Keys.onPressed: event => {
                const page = Math.max(1, Math.floor(list.height / dialog.rowHeight) - 1)
                const moves = {
                    [Qt.Key_Up]: -1,
                    [Qt.Key_Down]: 1,
                    [Qt.Key_PageUp]: -page,
                    [Qt.Key_PageDown]: page,
                    [Qt.Key_Home]: -list.count,
                    [Qt.Key_End]: list.count
                }
                if (event.key === Qt.Key_Backspace
                        || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                    picker.goUp()
                } else if (event.key in moves) {
                    picker.moveCurrent(moves[event.key], event.modifiers)
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    picker.enter()
                } else if (event.key === Qt.Key_Space) {
                    picker.press(picker.currentRow, Qt.ControlModifier)
                } else if (event.key === Qt.Key_A && (event.modifiers & Qt.ControlModifier)) {
                    picker.selectAll()
                } else {
                    return
                }
                event.accepted = true
            }

            delegate: Rectangle {
                id: row
                required property int index
                required property string name
                required property bool isFolder
                required property string sizeText
                required property bool chosen

                objectName: "pickerRow" + index
                width: ListView.view.width
                height: dialog.rowHeight
                radius: 6
                color: chosen ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.22)
                     : hover.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent"
                border.width: list.activeFocus && picker.currentRow === index ? 1 : 0
                border.color: Theme.primary

                HoverHandler {
                    id: hover
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 12
                    spacing: 10
                    MaterialIcon {
                        name: row.isFolder ? "folder" : "insert_drive_file"
                        size: 20
                        color: row.isFolder ? Theme.accentText : Theme.onSurfaceVariant
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        color: Theme.onSurface
                        elide: Text.ElideMiddle
                    }
                    Label {
                        text: row.sizeText
                        textFormat: Text.PlainText
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 12
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => {
                        list.forceActiveFocus()
                        picker.press(row.index, mouse.modifiers)
                    }
                    onDoubleClicked: picker.activate(row.index)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SheetComboBox {
                objectName: "pickerFilter"
                Layout.preferredWidth: 220
                model: [Texts.s.torrentFilesFilter, Texts.s.allFilesFilter]
                currentIndex: picker.filterIndex
                // The keys go back to the list once a filter is chosen.
                onActivated: index => {
                    picker.filterIndex = index
                    list.forceActiveFocus()
                }
            }
            Item {
                Layout.fillWidth: true
            }
            SheetCancelButton {
                objectName: "pickerCancel"
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "pickerOpen"
                enabled: picker.selectedFiles.length > 0
                text: Texts.s.fileDialogOpen.toUpperCase()
                onClicked: picker.accept()
            }
        }
    }
}
