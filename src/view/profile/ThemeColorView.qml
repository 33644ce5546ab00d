import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// The application's colour: one tile per colour of the theme list, on its own colour, with the
// name and its pinyin in white. The title names the chosen colour.
ProfilePage {
    id: page
    objectName: "ThemeColorView"
    title: colors.title

    ThemeColorModel {
        id: colors
    }

    ListView {
        id: list
        objectName: "themeColorList"
        anchors.fill: parent
        clip: true
        model: colors
        spacing: 0
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: tile

            required property int index
            required property string name
            required property color color
            required property string subtitle
            required property bool chosen

            objectName: "themeColor" + index
            width: ListView.view.width
            implicitHeight: 64
            leftPadding: 8
            rightPadding: 16
            onClicked: colors.choose(index)

            background: Rectangle {
                color: tile.color
            }
            contentItem: RowLayout {
                spacing: 8

                RadioButton {
                    objectName: "themeColorRadio" + tile.index
                    // The model decides which tile is chosen.
                    checkable: false
                    checked: tile.chosen
                    Material.theme: Material.Dark
                    Material.accent: "white"
                    onClicked: colors.choose(tile.index)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: tile.name
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "themeColorSubtitle" + tile.index
                        Layout.fillWidth: true
                        text: tile.subtitle
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
