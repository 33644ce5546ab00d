import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A yes-or-cancel question. Closed with true by the confirm button; Cancel or a tap outside
// closes it with nothing.
BottomSheet {
    id: sheet
    objectName: "confirmCard"

    property string text
    /// "red" for removals, else "primary".
    property string accent: "primary"
    readonly property color accentColor: accent === "red" ? Theme.red : Theme.primary

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "warning"
            color: sheet.accentColor
        }
        title: Label {
            text: Texts.s.needConfirm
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
            objectName: "confirmText"
            Layout.fillWidth: true
            text: sheet.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: sheet.accentColor
        }
        TonalButton {
            objectName: "confirmButton"
            Layout.alignment: Qt.AlignHCenter
            accent: sheet.accentColor
            text: Texts.s.confirm.toUpperCase()
            onClicked: sheet.finish(true)
        }
    }
}
