import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Collects a download and an upload speed limit in KB/s, 0 meaning no limit. Its button closes
// the sheet with {"dlLimit", "upLimit"}, each the field read as a whole number or null; Cancel or
// a tap outside closes it with nothing. The arrows step a field by 100, never below 0.
BottomSheet {
    id: sheet
    objectName: "speedLimitCard"

    component LimitRow: RowLayout {
        id: limitRow
        property alias label: input.label
        property alias text: input.text
        property string name
        Layout.fillWidth: true
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            CardField {
                id: input
                objectName: limitRow.name + "Field"
                Layout.fillWidth: true
                suffix: "KB/s"
                field.objectName: limitRow.name + "Input"
            }
            Label {
                Layout.fillWidth: true
                text: Texts.s.set0Nolimit
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: "grey"
            }
        }
        ColumnLayout {
            spacing: 0
            StepArrow {
                objectName: limitRow.name + "Up"
                name: "keyboard_arrow_up"
                onClicked: input.text = EditCards.step(input.text, 100)
            }
            StepArrow {
                objectName: limitRow.name + "Down"
                name: "keyboard_arrow_down"
                onClicked: input.text = EditCards.step(input.text, -100)
            }
        }
    }
    component StepArrow: ToolButton {
        property string name
        implicitWidth: 36
        implicitHeight: 28
        padding: 0
        contentItem: MaterialIcon {
            name: parent.name
            color: Theme.accentText
        }
    }

    function confirm() {
        if (answered)
            return
        answered = true
        EditCards.finishSpeedLimit(sheetId, download.text, upload.text)
        close()
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "speed"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: Texts.s.speedLimit
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        LimitRow {
            id: download
            name: "download"
            label: Texts.s.downloadLimit.toUpperCase()
        }
        LimitRow {
            id: upload
            name: "upload"
            label: Texts.s.uploadLimit.toUpperCase()
        }
        FilledButton {
            objectName: "speedLimitConfirm"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.s.confirm.toUpperCase()
            onClicked: sheet.confirm()
        }
    }
}
