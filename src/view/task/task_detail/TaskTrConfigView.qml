import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The settings tab of a Transmission task: speed limits with their on/off boxes, the peer
// limit, and the seeding ratio and idle limits with their three-way modes. No field is ever
// disabled, whatever the boxes say.
TaskConfigFrame {
    id: tab
    objectName: "TaskTrConfigView"
    form: trForm

    /// The detail screen; its detail replies fill the tab.
    property var detail
    onDetailChanged: trForm.detail = detail
    releasedField: idleRow.field

    TaskTrConfigModel {
        id: trForm
    }

    TaskConfigCard {
        TaskConfigField {
            objectName: "trDl"
            label: Texts.s.downloadLimit
            note: Texts.s.set0Nolimit
            suffix: "KB/s"
            text: trForm.dl
            onEdited: t => trForm.dl = t
            onStepped: up => trForm.step("dl", up)
            leading: CheckBox {
                objectName: "trDlCheck"
                checked: trForm.downloadLimited
                onToggled: {
                    trForm.downloadLimited = checked
                    checked = Qt.binding(() => trForm.downloadLimited)
                }
            }
        }
        TaskConfigField {
            objectName: "trUp"
            label: Texts.s.uploadLimit
            note: Texts.s.set0Nolimit
            suffix: "KB/s"
            text: trForm.up
            onEdited: t => trForm.up = t
            onStepped: up => trForm.step("up", up)
            leading: CheckBox {
                objectName: "trUpCheck"
                checked: trForm.uploadLimited
                onToggled: {
                    trForm.uploadLimited = checked
                    checked = Qt.binding(() => trForm.uploadLimited)
                }
            }
        }
    }
    TaskConfigCard {
        TaskConfigField {
            objectName: "trConnections"
            label: Texts.s.maxConnections
            text: trForm.connections
            onEdited: t => trForm.connections = t
            onStepped: up => trForm.step("connections", up)
            leading: CheckBox {
                checked: true
                enabled: false
            }
        }
    }
    TaskConfigCard {
        TaskConfigField {
            objectName: "trRatio"
            label: Texts.s.ratioLimit
            note: Texts.s.set0Nolimit
            text: trForm.ratio
            onEdited: t => trForm.ratio = t
            onStepped: up => trForm.step("ratio", up)
            leading: TaskModeBox {
                objectName: "trRatioMode"
                boxState: trForm.ratioBox
                onCycled: trForm.cycleRatioMode()
            }
        }
        TaskConfigField {
            id: idleRow
            objectName: "trIdle"
            label: Texts.s.timeLimit
            note: Texts.s.set0Nolimit
            suffix: Texts.s.minutes.toUpperCase()
            text: trForm.idle
            onEdited: t => trForm.idle = t
            onStepped: up => trForm.step("idle", up)
            leading: TaskModeBox {
                objectName: "trIdleMode"
                boxState: trForm.idleBox
                onCycled: trForm.cycleIdleMode()
            }
        }
        // What the boxes mean.
        Flow {
            Layout.fillWidth: true
            Layout.leftMargin: 4
            spacing: 4

            Repeater {
                model: [{state: Qt.Unchecked, text: Texts.s.unlimitd},
                    {state: Qt.PartiallyChecked, text: Texts.s.byGlobal},
                    {state: Qt.Checked, text: Texts.s.limitTo}]

                Row {
                    required property var modelData
                    spacing: 0
                    CheckBox {
                        tristate: true
                        checkState: parent.modelData.state
                        enabled: false
                        scale: 0.8
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.text.toUpperCase()
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
