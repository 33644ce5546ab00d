import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The settings tab of a qBittorrent task: its speed limits, and its share limits with the
// choice between the server's global limits, none, and its own.
TaskConfigFrame {
    id: tab
    objectName: "TaskQbConfigView"
    form: qbForm

    /// The detail screen; its detail replies fill the tab.
    property var detail
    onDetailChanged: qbForm.detail = detail
    releasedField: timeRow.field

    TaskQbConfigModel {
        id: qbForm
    }

    TaskConfigCard {
        TaskConfigField {
            objectName: "qbDl"
            label: Texts.s.downloadLimit
            note: Texts.s.set0Nolimit
            suffix: "KB/s"
            text: qbForm.dl
            onEdited: t => qbForm.dl = t
            onStepped: up => qbForm.step("dl", up)
        }
        TaskConfigField {
            objectName: "qbUp"
            label: Texts.s.uploadLimit
            note: Texts.s.set0Nolimit
            suffix: "KB/s"
            text: qbForm.up
            onEdited: t => qbForm.up = t
            onStepped: up => qbForm.step("up", up)
        }
    }
    TaskConfigCard {
        TaskSegments {
            objectName: "qbShareMode"
            Layout.topMargin: 4
            Layout.bottomMargin: 6
            segments: [{value: -2, text: Texts.s.byGlobal}, {value: -1, text: Texts.s.unlimitd},
                {value: 0, text: Texts.s.limitTo}]
            value: qbForm.shareLimitMode
            onChosen: v => qbForm.shareLimitMode = v
        }
        TaskConfigField {
            objectName: "qbRatio"
            label: Texts.s.ratioLimit
            note: Texts.s.set0Nolimit
            fieldEnabled: qbForm.shareLimitMode === 0
            text: qbForm.ratio
            onEdited: t => qbForm.ratio = t
            onStepped: up => qbForm.step("ratio", up)
        }
        TaskConfigField {
            id: timeRow
            objectName: "qbTime"
            label: Texts.s.timeLimit
            note: Texts.s.set0Nolimit
            suffix: Texts.s.minutes.toUpperCase()
            fieldEnabled: qbForm.shareLimitMode === 0
            text: qbForm.time
            onEdited: t => qbForm.time = t
            onStepped: up => qbForm.step("time", up)
        }
    }
}
