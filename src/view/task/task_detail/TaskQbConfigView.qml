import QtQuick
import Morvik

// Its content is to come: for now the tab tells what it holds.
TaskDetailPlaceholder {
    objectName: "TaskQbConfigView"
    icon: "tune"
    text: Texts.s.config
}
