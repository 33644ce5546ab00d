import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The peers tab: the task's peers as the last detail reply gave them, or a notice when there
// are none. It only shows.
Item {
    id: view
    objectName: "taskDetailUsersView"

    /// The detail screen's view-model, when shown in the screen.
    property var detail
    property var task: detail ? detail.currentTask : undefined
    property alias peers: peers

    TaskPeersModel {
        id: peers
        task: view.task
    }

    Column {
        objectName: "noPeersReminder"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8
        visible: list.count === 0
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "inbox"
            size: 56
            color: Theme.dark ? Theme.onSurface : Theme.primary
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Texts.s.noPeersReminder
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.dark ? Theme.onSurface : Theme.primary
        }
    }

    ListView {
        id: list
        objectName: "peerList"
        anchors.fill: parent
        anchors.margins: 12
        clip: true
        model: peers
        visible: count > 0
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row
            required property int index
            required property string address
            required property string clientName
            required property bool utp
            required property string flags
            required property bool uploadingTo
            required property bool downloadingFrom
            required property string toClientText
            required property string toClientColor
            required property string toPeerText
            required property string toPeerColor
            required property real progress
            required property string progressText

            readonly property bool firstRow: index === 0
            readonly property bool lastRow: index === ListView.view.count - 1

            objectName: "peerRow" + index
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
                x: 16
                y: parent.height - 1
                width: parent.width - 16
                height: 1
                color: Theme.outline
                opacity: 0.3
            }

            RowLayout {
                id: content
                x: 16
                y: 8
                width: parent.width - 28
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            objectName: "peerAddress"
                            Layout.fillWidth: true
                            text: row.address
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            color: Theme.onSurface
                        }
                        MaterialIcon {
                            objectName: "uploadingTo"
                            visible: row.uploadingTo
                            name: "file_upload"
                            size: 13
                            color: "#E91E63"
                            PlainToolTip {
                                visible: upHover.hovered
                                text: "Is uploading to"
                            }
                            HoverHandler {
                                id: upHover
                            }
                        }
                        MaterialIcon {
                            objectName: "downloadingFrom"
                            visible: row.downloadingFrom
                            name: "file_download"
                            size: 13
                            color: "#4CAF50"
                            PlainToolTip {
                                visible: downHover.hovered
                                text: "Is downloading from"
                            }
                            HoverHandler {
                                id: downHover
                            }
                        }
                    }
                    RowLayout {
                        objectName: "peerClientLine"
                        Layout.fillWidth: true
                        visible: row.clientName !== ""
                        spacing: 0
                        Label {
                            objectName: "peerClient"
                            Layout.fillWidth: true
                            text: row.clientName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            visible: row.utp
                            Layout.rightMargin: 10
                            text: "UTP"
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            objectName: "peerFlags"
                            text: row.flags
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                    }
                    Row {
                        spacing: 2
                        MaterialIcon {
                            name: "arrow_upward"
                            size: 12
                            color: row.toClientColor !== "" ? row.toClientColor : Theme.onSurface
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            objectName: "rateToClient"
                            text: row.toClientText
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onSurface
                        }
                        Item {
                            width: 8
                            height: 1
                        }
                        MaterialIcon {
                            name: "arrow_downward"
                            size: 12
                            color: row.toPeerColor !== "" ? row.toPeerColor : Theme.onSurface
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            objectName: "rateToPeer"
                            text: row.toPeerText
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onSurface
                        }
                    }
                }
                Item {
                    objectName: "peerProgress"
                    // Wide enough for "100%" inside the ring.
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    Canvas {
                        id: ring
                        anchors.fill: parent
                        property real share: row.progress
                        property color tint: Theme.primary
                        onShareChanged: requestPaint()
                        onTintChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d");
                            ctx.reset();
                            const r = width / 2 - 3;
                            ctx.lineWidth = 3;
                            ctx.strokeStyle = Qt.rgba(0.5, 0.5, 0.5, 0.2);
                            ctx.beginPath();
                            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI);
                            ctx.stroke();
                            ctx.strokeStyle = tint;
                            ctx.beginPath();
                            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.max(0, Math.min(1, share)));
                            ctx.stroke();
                        }
                    }
                    Label {
                        anchors.centerIn: parent
                        text: row.progressText
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}
