import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The display aliases of tracker hosts: tap a row to edit it, swipe it towards the start to
// delete it, copy the whole list to the clipboard or append the clipboard's list.
ProfilePage {
    id: page
    objectName: "TrackersAliasView"
    title: aliases.title

    TrackerAliasesModel {
        id: aliases
    }

    function edit(row) {
        Sheets.openSheet("TrackerAliasEditCard", {
            "aliases": aliases,
            "index": row
        })
    }

    actions: [
        ToolButton {
            objectName: "aliasImport"
            contentItem: MaterialIcon {
                name: "upload"
                color: "white"
            }
            onClicked: aliases.requestImport()
        },
        ToolButton {
            objectName: "aliasExport"
            contentItem: MaterialIcon {
                name: "download"
                color: "white"
            }
            onClicked: aliases.requestExport()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            objectName: "aliasList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: aliases.rows
            ScrollBar.vertical: ScrollBar {}

            delegate: SwipeDelegate {
                id: row

                required property int index
                required property string alias
                required property string tracker

                objectName: "aliasRow" + index
                width: ListView.view.width
                font.capitalization: Font.MixedCase
                onClicked: page.edit(index)

                contentItem: ColumnLayout {
                    spacing: 2

                    Label {
                        objectName: "aliasTitle"
                        Layout.fillWidth: true
                        text: row.alias
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        color: Theme.onSurface
                    }
                    Label {
                        objectName: "aliasTracker"
                        Layout.fillWidth: true
                        text: row.tracker
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: Theme.onSurfaceVariant
                    }
                }
                background: Rectangle {
                    color: Theme.dark ? "#1C1C1E" : "#FFFFFF"
                    Rectangle {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
                    }
                }

                swipe.right: Rectangle {
                    width: 120
                    height: row.height
                    anchors.right: parent.right
                    color: Theme.red

                    Label {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: Texts.s.delete
                        textFormat: Text.PlainText
                        color: "white"
                        font.bold: true
                    }
                }
                swipe.onCompleted: aliases.requestRemove(index)

                Connections {
                    target: aliases
                    function onRemoveAnswered(answeredRow, removed) {
                        if (answeredRow === row.index)
                            row.swipe.close()
                    }
                }
            }
        }

        TonalButton {
            objectName: "addAlias"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            Layout.bottomMargin: 16
            text: Texts.s.addAlias.toUpperCase()
            contentItem: Row {
                spacing: 6
                MaterialIcon {
                    name: "add"
                    size: 20
                    color: Theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: Texts.s.addAlias.toUpperCase()
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: page.edit(-1)
        }
    }
}
