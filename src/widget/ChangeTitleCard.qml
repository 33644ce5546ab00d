import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Collects a new name for a task. Its button closes the sheet with the field's text as it is
// (empty or unchanged included); Cancel or a tap outside closes it with nothing.
BottomSheet {
    id: sheet
    objectName: "changeTitleCard"

    /// The task's current name.
    property string title

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "edit_note"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: Texts.s.editName
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: Texts.s.name
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                objectName: "currentTitle"
                Layout.fillWidth: true
                text: sheet.title
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Theme.onSurfaceVariant
            }
        }

        CardField {
            id: field
            Layout.fillWidth: true
            label: Texts.s.editName
            text: sheet.title
            field.objectName: "titleField"
            ToolButton {
                objectName: "titleClear"
                contentItem: MaterialIcon {
                    name: "close"
                    size: 20
                    color: "grey"
                }
                onClicked: field.field.clear()
            }
        }

        FilledButton {
            objectName: "editNameButton"
            Layout.topMargin: 16 - parent.spacing
            Layout.alignment: Qt.AlignHCenter
            text: Texts.s.editName.toUpperCase()
            onClicked: sheet.finish(field.text)
        }
    }
}
