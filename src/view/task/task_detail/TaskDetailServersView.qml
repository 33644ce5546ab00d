import QtQuick
import Morvik

// Its content is to come: for now the tab tells what it holds.
TaskDetailPlaceholder {
    objectName: "TaskDetailServersView"
    icon: "dns"
    text: detail ? detail.trackerCount + " · " + Texts.s.servers : ""
}
