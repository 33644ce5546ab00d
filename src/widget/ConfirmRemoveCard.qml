import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// The question before tasks are removed, with the choice to delete their local data too. Closed
// with {"remove": true, "deleteLocalData": choice}; Cancel or a tap outside closes it with nothing.
BottomSheet {
    id: sheet
    objectName: "confirmRemoveCard"

    property string text
    property string accent: "red"
    /// The number of tasks of a batch; none (undefined) shows no banner.
    property var count
    /// False for a task of an aria2 server, which cannot delete a task's files.
    property bool deleteAllowed: true
    property string nasUuid
    property int nasType: -1
    property bool deleteLocalData: false

    readonly property color accentColor: accent === "red" ? Theme.red : Theme.primary
    readonly property bool hasCount: count !== undefined && count !== null

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "delete_forever"
            color: sheet.accentColor
        }
        title: Label {
            text: Texts.s.removeTask
            textFormat: Text.PlainText
            color: sheet.accentColor
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        Label {
            objectName: "removeCount"
            Layout.fillWidth: true
            visible: sheet.hasCount
            text: sheet.hasCount ? "!!! " + Number(sheet.count).toFixed(0) + " !!!" : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: sheet.accentColor
            font.pixelSize: 56
        }
        Label {
            objectName: "removeText"
            Layout.fillWidth: true
            text: sheet.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: sheet.accentColor
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                opacity: sheet.deleteAllowed ? 1 : 0.5

                Label {
                    Layout.fillWidth: true
                    text: Texts.s.deleteLocalData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: sheet.accentColor
                }
                Label {
                    Layout.fillWidth: true
                    text: Texts.s.deleteLocalDataExplanation
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: sheet.accentColor
                    font.pixelSize: 12
                }
            }
            Switch {
                objectName: "deleteLocalDataSwitch"
                enabled: sheet.deleteAllowed
                checked: sheet.deleteLocalData
                Material.accent: Theme.red
                onToggled: sheet.deleteLocalData = checked
            }
        }
        TonalButton {
            objectName: "confirmButton"
            Layout.alignment: Qt.AlignHCenter
            accent: sheet.accentColor
            text: Texts.s.confirm.toUpperCase()
            onClicked: sheet.finish({
                "remove": true,
                "deleteLocalData": sheet.deleteAllowed && sheet.deleteLocalData
            })
        }
    }
}
