import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The interface language: 简体中文 (zh_CN) and English (en_US). The chosen one is marked and
// inert; a choice takes effect at once and leaves the sheet open.
BottomSheet {
    id: sheet
    objectName: "languageSheet"

    property var model

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "translate"
            color: Theme.accentText
        }
        title: Label {
            text: Texts.s.language
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        Repeater {
            model: sheet.model ? sheet.model.languages : null

            delegate: ProfileTile {
                required property int index
                required property string label
                required property bool chosen

                objectName: "language" + index
                Layout.fillWidth: true
                text: label
                enabled: !chosen
                trailingIcon: chosen ? "check" : ""
                onClicked: sheet.model.chooseLanguage(index)
            }
        }
    }
}
