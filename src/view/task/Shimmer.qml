import QtQuick

// A shimmering block: a grey highlight sweeps across its content once every 2 s.
Item {
    id: shimmer

    property color baseColor
    property color highlightColor: "grey"
    default property alias content: holder.data

    clip: true

    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        id: band
        width: shimmer.width / 3
        height: shimmer.height
        opacity: 0.45
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: shimmer.highlightColor }
            GradientStop { position: 1; color: "transparent" }
        }
        NumberAnimation on x {
            from: -band.width
            to: shimmer.width
            duration: 2000
            loops: Animation.Infinite
            running: shimmer.visible
        }
    }
}
