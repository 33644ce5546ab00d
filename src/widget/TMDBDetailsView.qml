import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One search result in full, over the match sheet: a header of 500 that collapses to 56 as the
// view scrolls (the title over the poster, which zooms when pulled down), the overview beneath,
// and a Cancel bar that returns to the match sheet.
BottomSheet {
    id: sheet
    objectName: "tmdbDetailsView"

    property var entry: ({})
    readonly property real headerHeight: 500
    readonly property real collapsedHeight: 56

    function show(details) {
        entry = details
        open()
    }

    height: maxHeight
    topPadding: 0
    bottomPadding: 0

    contentItem: Item {
        Flickable {
            id: view
            anchors.fill: parent
            anchors.bottomMargin: bar.height
            clip: true
            contentHeight: Math.max(height + 1, sheet.headerHeight + overview.implicitHeight + 40)
            // It always scrolls, even when the content is short.
            boundsBehavior: Flickable.DragAndOvershootBounds

            Item {
                id: header
                // Pinned: it shrinks to the collapsed height and stays at the top.
                y: Math.max(view.contentY, 0)
                width: view.width
                height: Math.max(sheet.collapsedHeight, sheet.headerHeight - Math.max(view.contentY, 0))
                z: 1
                clip: true

                TmdbPoster {
                    anchors.fill: parent
                    source: sheet.entry.posterUrl || ""
                    // Pulled down past the top, the poster zooms.
                    scale: view.contentY < 0 ? 1 + (-view.contentY) / sheet.headerHeight : 1
                }
                Label {
                    objectName: "tmdbDetailsTitle"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    padding: 16
                    text: sheet.entry.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 30
                    font.bold: true
                    color: "white"
                    style: Text.Outline
                    styleColor: "#80000000"
                }
            }
            Label {
                id: overview
                objectName: "tmdbOverview"
                x: 20
                y: sheet.headerHeight + 20
                width: view.width - 40
                text: sheet.entry.overview || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            id: bar
            objectName: "tmdbDetailsCancel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 56
            color: Theme.primary

            Text {
                anchors.centerIn: parent
                text: Texts.s.cancel
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.bold: true
            }
            MouseArea {
                anchors.fill: parent
                onClicked: sheet.close()
            }
        }
    }
}
