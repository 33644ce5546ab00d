import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Adds a tracker alias, or edits the one at `index`. OK closes the sheet, then stores the two
// texts exactly as typed; it is enabled only while both hold something.
BottomSheet {
    id: sheet
    objectName: "trackerAliasEditCard"

    property var aliases
    /// The entry edited; -1 adds one.
    property int index: -1

    Component.onCompleted: {
        if (index >= 0 && aliases) {
            aliasField.text = aliases.aliasAt(index)
            hostField.text = aliases.trackerAt(index)
        }
    }
    onOpened: aliasField.forceActiveFocus()

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "edit"
            color: Theme.accentText
        }
        title: Label {
            objectName: "aliasEditTitle"
            text: sheet.index >= 0 ? Texts.s.editServerAlias : Texts.s.addServerAlias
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

        Label {
            text: Texts.s.serverAlias.toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: aliasField
                objectName: "aliasField"
                Layout.fillWidth: true
                placeholderText: Texts.s.title
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            }
            TextFromClearBotton {
                shown: aliasField.text !== ""
                size: 26
                onPressed: aliasField.clear()
            }
        }
        Label {
            text: Texts.s.server.toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: hostField
                objectName: "hostField"
                Layout.fillWidth: true
                placeholderText: "tracker.example.org"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            }
            TextFromClearBotton {
                shown: hostField.text !== ""
                size: 26
                onPressed: hostField.clear()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            SheetCancelButton {
                objectName: "aliasEditCancel"
                onClicked: sheet.close()
            }
            TonalButton {
                objectName: "aliasEditOk"
                enabled: aliasField.text.length > 0 && hostField.text.length > 0
                text: Texts.s.ok.toUpperCase()
                onClicked: {
                    const alias = aliasField.text
                    const host = hostField.text
                    const aliases = sheet.aliases
                    const index = sheet.index
                    sheet.close()
                    if (aliases)
                        aliases.submit(index, alias, host)
                }
            }
        }
    }
}
