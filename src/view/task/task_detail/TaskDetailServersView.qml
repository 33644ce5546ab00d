import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The trackers / download servers tab: one row per entry of the task's tracker list. For
// Transmission and qBittorrent a long press or a right click edits or removes a tracker, and a bar
// at the bottom reannounces or adds trackers; aria2 servers only show the list.
Item {
    id: view
    objectName: "taskDetailServersView"

    /// The detail screen's view-model, when shown in the screen.
    property var detail
    property var task: detail ? detail.currentTask : undefined
    property alias trackers: trackers

    TaskTrackersModel {
        id: trackers
        task: view.task
        gone: view.detail ? view.detail.gone : false
    }

    ListView {
        id: list
        objectName: "trackerList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.visible ? bar.top : parent.bottom
        anchors.margins: 12
        clip: true
        model: trackers
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row
            required property int index
            required property string host
            required property string announce
            required property string result
            required property int downloadCount
            required property string linkIcon
            required property string linkColor
            required property string linkText

            readonly property bool firstRow: index === 0
            readonly property bool lastRow: index === ListView.view.count - 1

            objectName: "trackerRow" + index
            width: ListView.view.width
            height: content.implicitHeight + 16 + (lastRow ? 0 : 1)

            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: row.lastRow ? 0 : 1
                radius: 16
                color: Theme.surface
                Rectangle {
                    visible: !row.firstRow
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
                Rectangle {
                    visible: !row.lastRow
                    y: parent.height - height
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
            }
            Rectangle {
                visible: !row.lastRow
                y: parent.height - 1
                width: parent.width
                height: 1
                color: Theme.outline
                opacity: 0.3
            }

            RowLayout {
                id: content
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            objectName: "trackerHost"
                            Layout.fillWidth: true
                            text: row.host
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            color: Theme.onSurface
                        }
                        MaterialIcon {
                            visible: trackers.isHttp
                            name: "signal_cellular_alt"
                            size: 14
                            color: row.downloadCount >= 1 ? "#4CAF50" : Theme.onSurface
                        }
                        Label {
                            objectName: "serverCount"
                            visible: trackers.isHttp
                            text: String(row.downloadCount)
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onSurface
                        }
                    }
                    Label {
                        objectName: "trackerAnnounce"
                        Layout.fillWidth: true
                        text: row.announce
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        maximumLineCount: trackers.isHttp ? 1000 : 2
                        elide: trackers.isHttp ? Text.ElideNone : Text.ElideRight
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                    Label {
                        objectName: "trackerResult"
                        Layout.fillWidth: true
                        visible: row.result !== ""
                        text: row.result
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }
                ColumnLayout {
                    visible: !trackers.isHttp
                    spacing: 0
                    MaterialIcon {
                        objectName: "trackerLinkIcon"
                        Layout.alignment: Qt.AlignHCenter
                        name: row.linkIcon
                        size: 20
                        color: row.linkColor !== "" ? row.linkColor : Theme.onSurface
                    }
                    Label {
                        objectName: "trackerLinkText"
                        Layout.alignment: Qt.AlignHCenter
                        visible: row.linkText !== ""
                        text: row.linkText
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: row.linkColor !== "" ? row.linkColor : Theme.onSurfaceVariant
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: trackers.commands
                LongPress {
                    onActivated: {
                        Platform.lightImpact();
                        trackers.edit(row.index);
                    }
                }
            }
        }
    }

    Rectangle {
        id: bar
        objectName: "trackerBar"
        visible: trackers.commands
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: barColumn.implicitHeight + 16
        color: Theme.background

        ColumnLayout {
            id: barColumn
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 6
            Flow {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width
                spacing: 5
                component IconTonal: TonalButton {
                    id: button
                    property string glyph
                    contentItem: Row {
                        spacing: 6
                        MaterialIcon {
                            name: button.glyph
                            size: 18
                            color: button.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: button.text
                            textFormat: Text.PlainText
                            font.bold: true
                            color: button.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                IconTonal {
                    objectName: "reannounceButton"
                    glyph: "campaign"
                    text: Texts.s.reannounce.toUpperCase()
                    onClicked: {
                        Platform.lightImpact();
                        trackers.reannounce();
                    }
                }
                IconTonal {
                    objectName: "addTrackerButton"
                    glyph: "add_link"
                    text: Texts.s.addNewServer.toUpperCase()
                    onClicked: {
                        Platform.lightImpact();
                        trackers.add();
                    }
                }
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                MaterialIcon {
                    name: "info_outline"
                    size: 12
                    color: "grey"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: Texts.s.longPressForMoreAction
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "grey"
                }
            }
        }
    }
}
