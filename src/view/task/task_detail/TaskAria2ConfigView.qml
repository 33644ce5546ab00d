import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The settings tab of an aria2 download: its own download and upload limits.
TaskConfigFrame {
    id: tab
    objectName: "TaskAria2ConfigView"
    form: ariaForm

    /// The detail screen; its detail replies fill the tab.
    property var detail
    onDetailChanged: ariaForm.detail = detail

    TaskAria2ConfigModel {
        id: ariaForm
    }

    TaskConfigCard {
        TaskConfigField {
            objectName: "ariaDl"
            label: Texts.s.downloadLimit
            note: Texts.s.set0Nolimit
            suffix: "KB/s"
            text: ariaForm.dl
            onEdited: t => ariaForm.dl = t
            onStepped: up => ariaForm.step("dl", up)
        }
        TaskConfigField {
            objectName: "ariaUp"
            label: Texts.s.uploadLimit
            note: Texts.s.set0Nolimit
            suffix: "KB/s"
            text: ariaForm.up
            onEdited: t => ariaForm.up = t
            onStepped: up => ariaForm.step("up", up)
        }
    }
}
