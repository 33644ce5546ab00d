import QtQuick
import QtQuick.Controls
import Morvik

// The page behind the navigation's "rss" item.
Page {
    objectName: "RssView"
    background: Rectangle {
        color: Theme.background
    }
    header: AppBar {
        title: "RSS"
    }

    Label {
        anchors.centerIn: parent
        text: "RSS"
        textFormat: Text.PlainText
        font.family: Theme.titleFont
        font.pixelSize: 18
        color: Theme.onSurface
    }
}
