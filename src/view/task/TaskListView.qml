import QtQuick
import QtQuick.Controls
import Morvik

// The page behind the navigation's "tasks" item.
Page {
    objectName: "TaskListView"
    background: Rectangle {
        color: Theme.background
    }
    header: AppBar {
        title: Texts.s.tasks
    }

    TasklistTableView {
        anchors.fill: parent
    }
}
