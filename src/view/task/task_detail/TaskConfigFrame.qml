import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The frame of the three task settings tabs: one scrolling list of cards that refills every
// field from the task on a pull-down (a drag, the wheel at the top, F5 or Ctrl+R), the grey hint
// under the cards, and Save. Until a detail reply has filled the fields, the tab says that it
// reads them, the cards take no input and Save stays off.
Item {
    id: frame

    /// The tab's view-model (TaskQbConfigModel, TaskTrConfigModel or TaskAria2ConfigModel).
    property QtObject form
    default property alias cards: cardColumn.data
    property alias hint: hint
    property alias flickable: flick
    /// A field whose editing ends with a tap anywhere outside it (the focus goes to the hint).
    property Item releasedField: null
    readonly property real pullThreshold: 72

    Flickable {
        id: flick
        objectName: "taskConfigFlickable"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 32, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        onDragEnded: {
            if (contentY < -frame.pullThreshold)
                frame.form.refill()
        }

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 12

            ColumnLayout {
                objectName: "taskConfigReading"
                visible: frame.form !== null && !frame.form.ready
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 12
                spacing: 12
                BusyIndicator {
                    // Nothing is read for a task gone from its server.
                    visible: !(frame.form && frame.form.gone)
                    Layout.alignment: Qt.AlignHCenter
                    running: parent.visible && visible
                }
                Label {
                    objectName: "taskConfigReadingText"
                    Layout.fillWidth: true
                    text: frame.form ? frame.form.readingText : ""
                    textFormat: Text.PlainText
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            ColumnLayout {
                id: cardColumn
                Layout.fillWidth: true
                spacing: 12
                visible: frame.form !== null && frame.form.ready
            }
            Label {
                id: hint
                objectName: "taskConfigHint"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: Texts.s.pullDownConfigPage
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            FilledButton {
                objectName: "taskConfigSave"
                Layout.alignment: Qt.AlignHCenter
                enabled: frame.form && frame.form.ready && !frame.form.gone
                text: Texts.s.saveChanges.toUpperCase()
                onClicked: {
                    hint.forceActiveFocus()
                    frame.form.save()
                }
            }
        }
    }

    WheelPull {
        id: wheelPull
        anchors.fill: flick
        flickable: flick
        threshold: frame.pullThreshold
        onPulled: frame.form.refill()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        // Only the tab shown refills.
        enabled: frame.visible
        onActivated: frame.form.refill()
    }

    TapHandler {
        onTapped: {
            if (frame.releasedField && frame.releasedField.activeFocus)
                hint.forceActiveFocus()
        }
    }

    // The pull indicator: follows the pull and is gone as soon as the list is let go.
    Rectangle {
        readonly property real pull: Math.max(0, flick.dragging ? -flick.contentY : wheelPull.pull)
        visible: pull > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(pull, frame.pullThreshold) / 2
        width: 36
        height: 36
        radius: 18
        color: Theme.surface
        border.width: 2.5
        border.color: Theme.primary
        opacity: Math.min(1, pull / frame.pullThreshold)
        MaterialIcon {
            anchors.centerIn: parent
            name: "refresh"
            size: 22
            color: Theme.primary
            rotation: parent.pull * 3
        }
    }
}
