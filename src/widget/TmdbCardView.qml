import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The movie match sheet of one task: build a query from the words of its title, search the movie
// database, choose a result (closes with its stored form), look at one in the details sheet (long
// press or right click), or delete the task's match. Props: taskTitle.
BottomSheet {
    id: sheet
    objectName: "tmdbCardView"

    property string taskTitle

    height: Math.min(implicitHeight, maxHeight)

    TmdbCardModel {
        id: card
        objectName: "tmdbCardModel"
        taskTitle: sheet.taskTitle
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "movie"
            color: Theme.accentText
        }
        title: Label {
            text: Texts.s.getInfoFromTmdb
            textFormat: Text.PlainText
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
            color: Theme.accentText
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        Label {
            objectName: "tmdbFailure"
            Layout.fillWidth: true
            visible: card.failureText !== ""
            text: card.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        ListView {
            id: results
            objectName: "tmdbResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            Layout.preferredHeight: contentHeight
            visible: card.results.length > 0
            clip: true
            // The first result stands at the bottom, next to the query field.
            verticalLayoutDirection: ListView.BottomToTop
            model: card.results
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row
                objectName: "tmdbResult"
                required property var modelData
                required property int index
                width: results.width
                height: 96
                padding: 8
                onClicked: sheet.finish(card.matchText(index))
                LongPress {
                    onActivated: details.show(card.details(row.index))
                }

                contentItem: RowLayout {
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: row.modelData.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.onSurfaceVariant
                        }
                    }
                    TmdbPoster {
                        Layout.preferredHeight: row.height - 16
                        Layout.preferredWidth: (row.height - 16) * 2 / 3
                        visible: row.modelData.posterUrl !== ""
                        source: row.modelData.posterUrl
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.outline
                    opacity: 0.3
                }
            }
        }
        Label {
            Layout.fillWidth: true
            visible: results.visible
            text: Texts.s.tmdbTapReminder
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: "grey"
        }
        BusyIndicator {
            objectName: "tmdbBusy"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 32
            Layout.preferredWidth: 32
            visible: card.busy
            running: card.busy
        }
        TextField {
            objectName: "tmdbQuery"
            Layout.fillWidth: true
            placeholderText: Texts.s.tmdbInputReminder
            text: card.query
            onTextEdited: card.query = text
        }
        Flow {
            objectName: "tmdbWords"
            Layout.fillWidth: true
            spacing: 3

            Repeater {
                model: card.words
                Button {
                    id: chip
                    objectName: "tmdbWord"
                    required property string modelData
                    required property int index
                    readonly property bool selected: card.selection.indexOf(index) >= 0
                    text: modelData
                    font.capitalization: Font.MixedCase
                    onClicked: card.tapWord(index)
                    contentItem: Text {
                        text: chip.text
                        textFormat: Text.PlainText
                        color: chip.selected ? Theme.onPrimary : Theme.accentText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitHeight: 32
                        implicitWidth: 32
                        radius: 16
                        color: chip.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.618) : "transparent"
                        border.width: 1
                        border.color: Theme.primary
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Button {
                objectName: "tmdbRemove"
                Layout.fillWidth: true
                text: Texts.s.removeTmdb
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: {
                    card.removeMatch()
                    sheet.close()
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.outline
                }
            }
            Button {
                objectName: "tmdbSearch"
                Layout.fillWidth: true
                text: Texts.s.search.toUpperCase() + " TMDB"
                font.capitalization: Font.MixedCase
                onClicked: card.search()
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    font: parent.font
                    color: Theme.onPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: parent.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary
                }
            }
        }
    }

    TMDBDetailsView {
        id: details
    }
}
