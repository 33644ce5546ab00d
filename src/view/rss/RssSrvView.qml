import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The feed sources of the drawer: a tap enables or disables one, the edit button opens the
// editor, and a swipe from the end uncovers a red Delete band that asks before removing.
ListView {
    id: list
    objectName: "rssSrvView"

    clip: true
    model: RssSourceModel {
        id: sources
    }

    function edit(row) {
        Sheets.openSheet("ItemAddCard", {values: sources.editorValues(row)}, function (value) {
            if (value !== undefined)
                sources.save(value)
        })
    }

    // The answer may come after the list has changed: the source is named by its id, and the
    // tile (which may be gone by then) only slides back.
    function askRemove(sourceId, tile) {
        Sheets.openSheet("ConfirmCard", {text: Texts.s.removeOrNot, accent: "red"}, function (value) {
            if (value === true)
                sources.remove(sourceId)
            else if (tile)
                tile.swipe.close()
        })
    }

    delegate: SwipeDelegate {
        id: tile
        required property int index
        required property string sourceId
        required property string title
        required property string url
        required property bool enabled
        objectName: "rssSource_" + index
        width: ListView.view.width
        padding: 0
        font.capitalization: Font.MixedCase

        background: Rectangle {
            color: Theme.surface
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.outline
                opacity: 0.3
            }
        }
        contentItem: RowLayout {
            spacing: 12
            MaterialIcon {
                Layout.leftMargin: 16
                name: tile.enabled ? "check_circle" : "radio_button_unchecked"
                color: Theme.accentText
                size: 22
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: tile.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: tile.url
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: Theme.onSurfaceVariant
                }
            }
            ToolButton {
                objectName: "rssSourceEdit_" + tile.index
                contentItem: MaterialIcon {
                    name: "edit"
                    size: 20
                    color: Theme.onSurfaceVariant
                }
                onClicked: list.edit(tile.index)
            }
        }
        swipe.right: Rectangle {
            width: tile.width
            height: tile.height
            color: Theme.red
            Label {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.s["delete"]
                textFormat: Text.PlainText
                color: "white"
            }
        }
        swipe.onCompleted: list.askRemove(tile.sourceId, tile)
        onClicked: sources.toggle(tile.index)
    }
}
