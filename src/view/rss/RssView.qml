import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The feed page: it loads every enabled feed each time it is made. Its top bar counts unread and
// all items, opens the source drawer, adds a source and loads again.
Page {
    id: view
    objectName: "RssView"

    background: Rectangle {
        color: Theme.background
    }

    RssFeedModel {
        id: feedModel
    }

    Component.onCompleted: feedModel.load()

    function addSource() {
        Sheets.openSheet("ItemAddCard", {values: sourcesRules.editorValues(-1)}, function (value) {
            if (value !== undefined)
                sourcesRules.save(value)
        })
    }

    RssSourceModel {
        id: sourcesRules
    }

    header: AppBar {
        title: feedModel.barTitle
        leading: ToolButton {
            objectName: "rssDrawerButton"
            contentItem: MaterialIcon {
                name: "menu"
                color: Theme.onAppBar
            }
            onClicked: drawer.open()
        }
        actions: [
            ToolButton {
                objectName: "rssAddSource"
                contentItem: MaterialIcon {
                    name: "add"
                    color: Theme.onAppBar
                }
                onClicked: view.addSource()
            },
            ToolButton {
                objectName: "rssRefresh"
                contentItem: MaterialIcon {
                    name: "refresh"
                    color: Theme.onAppBar
                }
                onClicked: feedModel.load()
            }
        ]
    }

    RssFileList {
        id: fileList
        anchors.fill: parent
        feed: feedModel
    }
    // A turn of the wheel closes an open action pane, as a scroll does.
    WheelWatch {
        anchors.fill: fileList
        onTurned: fileList.openRow = -1
    }

    Drawer {
        id: drawer
        objectName: "rssDrawer"
        parent: Overlay.overlay
        // Opened from the top bar; an edge swipe opens it only while the page is shown.
        interactive: view.visible
        width: Math.min(view.width * 0.8, 360)
        height: parent ? parent.height : 0
        background: Rectangle {
            color: Theme.sheetBackground
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 12
                MaterialIcon {
                    name: "rss_feed"
                    size: 36
                    color: Theme.accentText
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        text: "RSS"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 18
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: Texts.s.tapToEnableProfile
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            RssSrvView {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
