import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The loaded feed items, one row each. Dragging a row from its start uncovers its read or unread
// action (one pane open at a time; a tap, a scroll or a turn of the wheel closes it); dragging past
// half the width runs the action and the row slides back. Tapping a row opens its detail page, the
// download button the add-task sheet; closing either marks the item read.
ListView {
    id: list
    objectName: "rssFileList"

    /// The RssFeedModel shown.
    required property var feed
    /// The row whose action pane is open; -1 for none.
    property int openRow: -1

    clip: true
    model: feed
    onMovementStarted: openRow = -1

    // The answers below may come while this page is torn down (with the detail page or the sheet
    // still open): they reach the model only while the list lives.
    property bool live: true
    Component.onDestruction: live = false

    function openDetail(row, guid) {
        const model = feed
        const page = detail.createObject(list, {
            title: model.fullTitle(row),
            link: model.link(row),
            description: model.description(row)
        })
        page.closed.connect(function () {
            // A page closed by the list's own teardown goes with it.
            if (!list || !list.live)
                return
            model.markRead(guid)
            page.destroy()
        })
        page.open()
    }

    function addTask(guid, url) {
        const model = feed
        // The add-task sheet takes its links as "text".
        Sheets.openSheet("TaskAddView", {text: url}, function () {
            if (list && list.live)
                model.markRead(guid)
        })
    }

    Component {
        id: detail
        RssItemDetailView {}
    }

    delegate: Item {
        id: row
        required property int index
        required property string title
        required property string link
        required property bool unread
        required property bool hasGuid
        required property bool sourcePresent
        required property string sourceTitle
        required property string size
        required property string categories
        required property string pubDate
        required property string enclosureUrl
        required property var guid

        readonly property real paneWidth: width / 5
        readonly property bool paneOpen: list.openRow === index
        objectName: "rssRow_" + index
        width: ListView.view.width
        height: face.implicitHeight
        clip: true

        onPaneOpenChanged: if (!paneOpen && !drag.active) face.x = 0

        function runAction() {
            list.feed.toggleRead(row.index)
            list.openRow = -1
            face.x = 0
        }

        Rectangle {
            objectName: "rssRowAction_" + row.index
            width: row.paneWidth
            height: row.height
            color: Theme.primaryContainer
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 2
                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: row.unread ? "drafts" : "mail"
                    color: Theme.onSurface
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: (row.unread ? Texts.s.read : Texts.s.unread).toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Theme.onSurface
                }
            }
            TapHandler {
                onTapped: row.runAction()
            }
        }

        Rectangle {
            id: face
            width: row.width
            implicitHeight: content.implicitHeight + 16
            height: row.height
            color: Theme.surface
            Behavior on x {
                enabled: !drag.active
                NumberAnimation {
                    duration: 150
                }
            }

            DragHandler {
                id: drag
                target: face
                yAxis.enabled: false
                xAxis.minimum: 0
                xAxis.maximum: row.width
                onActiveChanged: {
                    if (active)
                        return
                    if (face.x > row.width / 2 && row.hasGuid) {
                        row.runAction()
                    } else if (face.x > row.paneWidth / 2) {
                        face.x = row.paneWidth
                        list.openRow = row.index
                    } else {
                        face.x = 0
                        if (list.openRow === row.index)
                            list.openRow = -1
                    }
                }
            }
            TapHandler {
                onTapped: {
                    if (list.openRow >= 0) {
                        list.openRow = -1
                        face.x = 0
                        return
                    }
                    list.openDetail(row.index, row.guid)
                }
            }

            RowLayout {
                id: content
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 8
                anchors.rightMargin: 4
                spacing: 8
                Rectangle {
                    objectName: "rssUnreadDot_" + row.index
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.primary
                    opacity: row.unread ? 1 : 0
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "rssRowTitle_" + row.index
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.link
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: Theme.onSurfaceVariant
                    }
                    Flow {
                        objectName: "rssRowChips_" + row.index
                        visible: row.sourcePresent
                        Layout.fillWidth: true
                        spacing: 5
                        TagChip {
                            icon: "dns"
                            text: row.sourceTitle
                        }
                        TagChip {
                            icon: "insert_drive_file"
                            text: row.size
                        }
                        TagChip {
                            visible: row.categories !== ""
                            icon: "category"
                            text: row.categories
                        }
                        TagChip {
                            visible: row.pubDate !== ""
                            icon: "calendar_today"
                            text: row.pubDate
                        }
                    }
                }
                ToolButton {
                    objectName: "rssRowDownload_" + row.index
                    contentItem: MaterialIcon {
                        name: "download"
                        color: Theme.accentText
                    }
                    onClicked: list.addTask(row.guid, row.enclosureUrl)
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
}
