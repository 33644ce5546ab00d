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

    Label {
        anchors.centerIn: parent
        text: Texts.s.tasks
        textFormat: Text.PlainText
        font.family: Theme.titleFont
        font.pixelSize: 18
        color: Theme.onSurface
    }
}
