import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Collects the complete new list of a task's tags: tags typed into the field, separated by
// commas, followed by those picked among the server's known tags. Its button closes the sheet
// with the list shown in the result box (an empty list included); Cancel or a tap outside closes
// it with nothing.
BottomSheet {
    id: sheet
    objectName: "editTagsCard"

    /// The task's server, whose known tags are offered.
    property string nasUuid
    /// The task's current tags.
    property var tags: []

    TagEditor {
        id: editor
        nasUuid: sheet.nasUuid
        tags: sheet.tags
        text: field.text
    }

    component Framed: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 24
        radius: 16
        color: "transparent"
        border.color: Theme.primary
        ColumnLayout {
            id: inner
            anchors.fill: parent
            anchors.margins: 12
            spacing: 6
        }
    }
    // Chips 8 apart in a row, rows 6 apart.
    component Chips: Flow {
        Layout.fillWidth: true
        spacing: 6
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "sell"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: Texts.s.setTags
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        Framed {
            objectName: "tagResultBox"
            Chips {
                objectName: "tagResult"
                visible: editor.result.length > 0
                Repeater {
                    model: editor.result
                    Item {
                        required property string modelData
                        width: chip.width + 2
                        height: chip.height
                        TagChip {
                            id: chip
                            objectName: "resultTag_" + modelData
                            text: modelData
                            icon: "sell"
                        }
                    }
                }
            }
            Label {
                objectName: "removeAllTagsReminder"
                Layout.fillWidth: true
                visible: editor.removesAll
                text: Texts.s.removeAllTagsReminder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.red
            }
        }

        Framed {
            Layout.topMargin: 16 - parent.spacing
            CardField {
                id: field
                Layout.fillWidth: true
                label: Texts.s.addTags
                field.objectName: "tagField"
                field.topPadding: 4
                field.bottomPadding: 4
            }
            Label {
                Layout.fillWidth: true
                text: Texts.s.setTagsReminder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 10
                elide: Text.ElideRight
                font.pixelSize: 10
                color: "grey"
            }
            Label {
                Layout.fillWidth: true
                text: Texts.s.selectTags
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurface
            }
            Chips {
                objectName: "knownTags"
                Repeater {
                    model: editor.knownTags
                    Item {
                        required property string modelData
                        width: known.width + 2
                        height: known.height
                        TagChip {
                            id: known
                            objectName: "knownTag_" + modelData
                            text: modelData
                            icon: editor.selected.indexOf(modelData) >= 0 ? "check" : ""
                            onTapped: editor.toggle(modelData)
                        }
                    }
                }
            }
        }

        FilledButton {
            objectName: "confirmTagsButton"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.s.confirm.toUpperCase()
            onClicked: sheet.finish(editor.result)
        }
    }
}
