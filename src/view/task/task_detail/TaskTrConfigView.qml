import QtQuick
import Morvik

// Its content is to come: for now the tab tells what it holds.
TaskDetailPlaceholder {
    objectName: "TaskTrConfigView"
    icon: "tune"
    text: Texts.s.config
}
