import QtQuick
import QtQuick.Controls
import Morvik

// A narrow bar with up to two coloured parts from its start, the rest in `restColor`, and a
// white text centred on it. Parts are shares of the bar's width (0 to 1).
Rectangle {
    id: bar

    property real first: 0
    property color firstColor: "#4CAF50"
    property real second: 0
    property color secondColor: "#FF9800"
    property color restColor: "#9E9E9E"
    property alias text: label.text

    implicitHeight: 18
    radius: 4
    color: restColor
    clip: true

    Rectangle {
        objectName: "firstPart"
        width: bar.width * Math.max(0, Math.min(1, bar.first))
        height: parent.height
        radius: bar.radius
        color: bar.firstColor
    }
    Rectangle {
        objectName: "secondPart"
        x: bar.width * Math.max(0, Math.min(1, bar.first))
        width: bar.width * Math.max(0, Math.min(1, bar.second))
        height: parent.height
        color: bar.secondColor
    }
    Label {
        id: label
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: "white"
    }
}
