import QtQuick
import QtQuick.Controls
import Morvik

// The page behind the navigation's "more" item.
Page {
    objectName: "ProfileView"
    background: Rectangle {
        color: Theme.background
    }
    header: AppBar {
        title: Texts.s.more
    }

    Label {
        anchors.centerIn: parent
        text: Texts.s.more
        textFormat: Text.PlainText
        font.family: Theme.titleFont
        font.pixelSize: 18
        color: Theme.onSurface
    }
}
