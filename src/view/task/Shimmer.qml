import QtQuick

// A shimmering block: its content drawn in the base colour, and a grey highlight that sweeps
// across the content (not the empty space around it) once every 2 s. The content is a component
// with a `tint` colour property that it paints itself in; the highlight is a second copy tinted
// grey, seen through a band of slices whose opacity rises towards the middle, so its edges are
// soft.
Item {
    id: shimmer

    property color baseColor
    property color highlightColor: "grey"
    property Component content
    readonly property int slices: 8

    implicitHeight: base.implicitHeight
    clip: true

    Loader {
        id: base
        width: shimmer.width
        sourceComponent: shimmer.content
        onLoaded: item.tint = Qt.binding(() => shimmer.baseColor)
    }

    Item {
        id: band
        width: shimmer.width / 3
        height: shimmer.height

        Repeater {
            model: shimmer.slices
            Item {
                required property int index
                x: index * band.width / shimmer.slices
                width: band.width / shimmer.slices
                height: band.height
                clip: true
                opacity: 1 - Math.abs(2 * (index + 0.5) / shimmer.slices - 1)
                Loader {
                    x: -(band.x + parent.x)
                    width: shimmer.width
                    sourceComponent: shimmer.content
                    onLoaded: item.tint = Qt.binding(() => shimmer.highlightColor)
                }
            }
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
