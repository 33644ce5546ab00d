import QtQuick
import QtQuick.Controls
import Morvik

// A poster from the movie database: an activity indicator while it loads, a broken-image icon
// when it cannot be loaded. Images are cached on disk by the engine's network access.
Item {
    id: poster

    property alias source: image.source
    property alias fillMode: image.fillMode

    Image {
        id: image
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        clip: true
    }
    BusyIndicator {
        anchors.centerIn: parent
        width: Math.min(32, parent.width)
        height: width
        running: image.status === Image.Loading
        visible: running
    }
    MaterialIcon {
        anchors.centerIn: parent
        visible: image.status === Image.Error
        name: "broken_image"
        color: "grey"
    }
}
