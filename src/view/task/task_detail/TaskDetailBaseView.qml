import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The general information tab: the task's facts in a scrolling column of cards, with its
// everyday actions on the tiles of the first card. `task` is the detail screen's copy of the
// task (a TaskModel or a shared pointer to one); the speed series are lists of points.
Flickable {
    id: view
    objectName: "taskDetailBaseView"

    /// The detail screen's view-model, when shown in the screen.
    property var detail
    property var task: detail ? detail.currentTask : undefined
    property var upSpeeds: detail ? detail.upPoints : []
    property var downSpeeds: detail ? detail.downPoints : []
    property alias base: base
    /// A time for the timeline card's "now" (screens); invalid: the clock.
    property date fixedNow

    /// The task was removed: the page closes.
    signal closeRequested

    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    TaskDetailBaseModel {
        id: base
        task: view.task
        gone: view.detail ? view.detail.gone : false
        onCloseRequested: view.closeRequested()
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: view.width - 24
        spacing: 14

        DetailSection {
            Layout.fillWidth: true
            title: Texts.s.basicInfo
            padding: 8
            Repeater {
                // One item per tile, kept while only the values change: a press on a tile is not
                // lost when a new record of the task arrives between the press and the release.
                model: base.tileKeys
                ColumnLayout {
                    required property int index
                    readonly property var tile: base.tiles[index] ?? ({})
                    Layout.fillWidth: true
                    spacing: 0
                    Rectangle {
                        visible: index > 0
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        color: Theme.outline
                        opacity: 0.3
                    }
                    InfoTile {
                        objectName: "tile_" + tile.key
                        Layout.fillWidth: true
                        label: tile.label
                        value: tile.value
                        icon: tile.icon
                        iconColor: tile.iconColor
                        maxLines: tile.maxLines
                        onTapped: base.tap(tile.key)
                        onCopyRequested: base.copy(tile.value)
                    }
                }
            }
        }

        DetailSection {
            Layout.fillWidth: true
            title: Texts.s.speed
            TaskSpeedView {
                objectName: "baseSpeedView"
                Layout.fillWidth: true
                upSpeeds: view.upSpeeds
                downSpeeds: view.downSpeeds
            }
        }

        DetailSection {
            objectName: "sizeSection"
            Layout.fillWidth: true
            visible: base.showsSize
            title: Texts.s.fileSize
            RowLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "sizeLine"
                    Layout.fillWidth: true
                    text: base.sizeLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Theme.onSurface
                }
                Label {
                    objectName: "ratioLabel"
                    visible: base.showsRatio
                    text: base.ratioLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "grey"
                    PlainToolTip {
                        visible: ratioHover.hovered
                        text: base.ratioFull
                    }
                    HoverHandler {
                        id: ratioHover
                    }
                }
            }
            DetailBar {
                objectName: "progressBar"
                Layout.fillWidth: true
                first: base.progressBar.green
                firstColor: "#4CAF50"
                second: base.progressBar.orange
                secondColor: "#FF9800"
                restColor: base.progressBar.restColor
                text: base.progressBar.text
            }
            DetailBar {
                objectName: "sizeUploadBar"
                Layout.fillWidth: true
                visible: base.showsSizeUploadBar
                first: base.sizeUploadBar.fill
                firstColor: base.sizeUploadBar.color
                text: base.sizeUploadBar.text
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: base.legend
                    Row {
                        required property var modelData
                        spacing: 4
                        Rectangle {
                            width: 10
                            height: 10
                            radius: 5
                            color: modelData.color
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            text: modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onSurface
                        }
                    }
                }
            }
        }

        DetailSection {
            objectName: "uploadSection"
            Layout.fillWidth: true
            visible: base.showsUpload
            title: Texts.s.uploadInfo
            Label {
                Layout.fillWidth: true
                text: base.uploadLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.onSurface
            }
            DetailBar {
                objectName: "downloadedBar"
                Layout.fillWidth: true
                first: base.downloadedBar.fill
                firstColor: base.downloadedBar.color
                text: base.downloadedBar.text
            }
            DetailBar {
                objectName: "uploadedBar"
                Layout.fillWidth: true
                first: base.uploadedBar.fill
                firstColor: base.uploadedBar.color
                text: base.uploadedBar.text
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: base.showsTime
            spacing: 6
            Label {
                Layout.leftMargin: 8
                text: Texts.s.time
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
            TaskGanttCard {
                objectName: "detailGantt"
                Layout.fillWidth: true
                task: view.task
                fixedNow: view.fixedNow
                createdColor: "grey"
                addedColor: "#58BFEC"
                doneColor: "#E91E63"
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            MaterialIcon {
                name: "info_outline"
                size: 12
                color: "grey"
            }
            Label {
                Layout.fillWidth: true
                text: Texts.s.longTapToCopy
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: "grey"
            }
        }
    }
}
