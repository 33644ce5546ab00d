import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The feed-source editor. Its button closes the sheet with {id, title, url, remark} exactly as
// typed; Cancel or any other close gives nothing. `values` comes from RssSourceModel.editorValues.
BottomSheet {
    id: sheet
    objectName: "itemAddCard"

    /// id, title, url, remark and isNew.
    property var values: ({})
    readonly property bool isNew: values.isNew !== false

    onOpened: titleField.field.forceActiveFocus()

    RssSourceModel {
        id: rules
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "rss_feed"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: "RSS"
        }
        action: SheetCancelButton {
            objectName: "itemAddCancel"
            onClicked: sheet.close()
        }

        CardField {
            id: titleField
            Layout.fillWidth: true
            label: Texts.s.title
            text: sheet.values.title || ""
            field.objectName: "titleField"
            TextFromClearBotton {
                objectName: "titleClear"
                shown: titleField.text !== ""
                size: 26
                onPressed: titleField.field.clear()
            }
        }
        CardField {
            id: urlField
            Layout.fillWidth: true
            label: Texts.s.url
            text: sheet.values.url || ""
            field.objectName: "urlField"
            TextFromClearBotton {
                objectName: "urlClear"
                shown: urlField.text !== ""
                size: 26
                onPressed: urlField.field.clear()
            }
        }
        CardField {
            id: remarkField
            Layout.fillWidth: true
            label: Texts.s.remark
            text: sheet.values.remark || ""
            field.objectName: "remarkField"
            TextFromClearBotton {
                objectName: "remarkClear"
                shown: remarkField.text !== ""
                size: 26
                onPressed: remarkField.field.clear()
            }
        }

        FilledButton {
            objectName: "itemAddSave"
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignHCenter
            enabled: rules.canSave(titleField.text, urlField.text)
            text: (sheet.isNew ? Texts.s.addFeedSource : Texts.s.saveChanges).toUpperCase()
            onClicked: sheet.finish({
                id: sheet.values.id,
                title: titleField.text,
                url: urlField.text,
                remark: remarkField.text
            })
        }
    }
}
