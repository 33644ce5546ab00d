import QtQuick
import QtQuick.Controls
import Morvik

// The tile of one task in the task grid: stripe, optional backdrop, title band, progress bar,
// detail lines and date line. It only displays; the grid owns its gestures. `card` is the
// grid's TaskCardSlot for the task (texts and colours are worked out in C++).
Rectangle {
    id: root
    objectName: "taskViewCard"

    property var card
    readonly property bool editMode: Ctl.editMode
    readonly property bool dimmed: editMode && !(card && card.selected)
    property bool imageFailed: false
    readonly property bool backdropShown: backdrop.status === Image.Ready && !imageFailed
    readonly property color detailsColor: Qt.rgba(Theme.surface.r, Theme.surface.g,
                                                  Theme.surface.b, backdropShown ? 0.6 : 1)
    readonly property int smallText: 12

    implicitHeight: body.implicitHeight
    radius: 6
    color: card ? card.stripeColor : "transparent"

    // A reused card starts its image state afresh for its new task.
    readonly property string boundKey: card ? card.key : ""
    onBoundKeyChanged: imageFailed = false

    Rectangle {
        id: body
        x: 6
        width: parent.width - 6
        implicitHeight: lines.implicitHeight
        radius: 6
        color: Theme.surface

        // Only the cropped image reaches past the card: a clip on the whole card would keep the
        // renderer from drawing the cards together.
        Image {
            id: backdrop
            anchors.fill: parent
            clip: true
            visible: status === Image.Ready
            source: root.card && root.card.backdrop !== "" ? root.card.backdrop : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            onStatusChanged: if (status === Image.Error) root.imageFailed = true
        }

        Column {
            id: lines
            width: parent.width

            // Title band.
            Rectangle {
                width: parent.width
                height: titleRow.implicitHeight + 12
                color: Theme.dark ? Qt.rgba(0, 0, 0, root.dimmed ? 0.9 : 0.7)
                                  : Qt.rgba(1, 1, 1, root.dimmed ? 0.9 : 0.7)
                Row {
                    id: titleRow
                    x: 8
                    width: parent.width - 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    MaterialIcon {
                        objectName: "matchIcon"
                        visible: root.card ? root.card.hasMatch : false
                        name: "movie"
                        size: 18
                        color: "#FF5722"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        id: titleLabel
                        objectName: "cardTitle"
                        width: parent.width - statusIcon.width - (root.card && root.card.hasMatch ? 22 : 0) - 4
                        text: root.card ? root.card.title : ""
                        textFormat: Text.PlainText
                        font.bold: true
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.onSurface
                        anchors.verticalCenter: parent.verticalCenter
                        HoverHandler {
                            id: titleHover
                        }
                        PlainToolTip {
                            visible: titleHover.hovered && titleLabel.truncated
                            text: titleLabel.text
                        }
                    }
                    MaterialIcon {
                        id: statusIcon
                        objectName: "statusIcon"
                        name: root.card ? root.card.statusIcon : ""
                        size: 20
                        color: root.card ? root.card.alertColor : Theme.onSurface
                        anchors.verticalCenter: parent.verticalCenter
                        HoverHandler {
                            id: statusHover
                        }
                        PlainToolTip {
                            visible: statusHover.hovered
                            text: root.card ? root.card.statusLabel : ""
                        }
                    }
                }
            }

            // Progress bar.
            Rectangle {
                objectName: "progressBar"
                visible: root.card ? root.card.showProgress : false
                width: parent.width
                height: 2
                color: Theme.dark ? Qt.rgba(0, 0, 0, 200 / 255) : Qt.rgba(1, 1, 1, 200 / 255)
                Rectangle {
                    height: parent.height
                    width: parent.width * Math.max(0, Math.min(1, root.card ? root.card.progress : 0))
                    color: root.card ? root.card.activityColor : "transparent"
                }
            }

            // Details block.
            Rectangle {
                width: parent.width
                height: details.implicitHeight + 12
                color: root.detailsColor
                Column {
                    id: details
                    x: 8
                    y: 6
                    width: parent.width - 16
                    spacing: 2

                    CardLine {
                        icon: "file_download"
                        iconColor: "#2196F3"
                        text: root.card ? root.card.sizeText : ""
                        textName: "sizeText"
                        TagN {
                            objectName: "reseedChip"
                            visible: root.card ? root.card.reseed : false
                            text: Texts.s.reseed
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            objectName: "dlSpeed"
                            visible: text !== ""
                            text: root.card ? root.card.dlSpeed : ""
                            textFormat: Text.PlainText
                            color: "#2196F3"
                            font.pixelSize: root.smallText
                        }
                    }
                    CardLine {
                        objectName: "uploadLine"
                        visible: root.card ? root.card.hasUpload : false
                        icon: "file_upload"
                        iconColor: "#E91E63"
                        text: root.card ? root.card.uploadText : ""
                        Label {
                            objectName: "upSpeed"
                            visible: text !== ""
                            text: root.card ? root.card.upSpeed : ""
                            textFormat: Text.PlainText
                            color: "#E91E63"
                            font.pixelSize: root.smallText
                        }
                    }
                    CardLine {
                        icon: "folder"
                        text: root.card ? root.card.savePath : ""
                        TagN {
                            objectName: "serverChip"
                            // While the server's polls fail the card shows what it sent last.
                            alert: root.card ? root.card.serverFailing : false
                            icon: alert ? "sync_problem" : ""
                            text: root.card ? root.card.serverTitle : ""
                            color: root.card ? root.card.serverChipColor : "transparent"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    CardLine {
                        objectName: "categoryLine"
                        visible: text !== ""
                        icon: "category"
                        text: root.card ? root.card.category : ""
                    }
                    CardLine {
                        objectName: "tagsLine"
                        visible: text !== ""
                        icon: "local_offer"
                        text: root.card ? root.card.tags : ""
                    }
                    CardLine {
                        objectName: "trackerLine"
                        visible: text !== ""
                        icon: "dns"
                        text: root.card ? root.card.trackers : ""
                        cut: false
                    }
                    CardLine {
                        objectName: "errorLine"
                        visible: text !== ""
                        icon: "error"
                        iconColor: "#F44336"
                        text: root.card ? root.card.error : ""
                        textName: "errorText"
                        cut: false
                    }
                }
            }

            // Date line.
            Rectangle {
                objectName: "dateLine"
                visible: root.card ? (root.card.added !== "" || root.card.eta !== "") : false
                width: parent.width
                height: visible ? dates.implicitHeight + 8 : 0
                color: root.detailsColor
                Flow {
                    id: dates
                    x: 8
                    y: 2
                    width: parent.width - 16
                    spacing: 6
                    MaterialIcon {
                        name: "date_range"
                        size: 16
                        color: Theme.onSurfaceVariant
                    }
                    Label {
                        objectName: "addedText"
                        visible: text !== ""
                        text: root.card ? root.card.added : ""
                        textFormat: Text.PlainText
                        font.pixelSize: root.smallText
                        color: Theme.onSurface
                    }
                    Label {
                        objectName: "etaText"
                        visible: text !== ""
                        text: root.card ? root.card.eta : ""
                        textFormat: Text.PlainText
                        font.pixelSize: root.smallText
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}
