import QtQuick
import Morvik

// A control of one app-bar mode: it vanishes at once when its mode leaves and, when it arrives,
// fades in over 250 ms while sliding into place by a fifth of its height, from below or above.
Item {
    id: swap

    property bool shown: true
    property bool fromBelow: false

    visible: shown
    onShownChanged: {
        if (!shown)
            return
        arrive.restart()
    }

    transform: Translate {
        id: shift
    }

    ParallelAnimation {
        id: arrive
        NumberAnimation {
            target: swap
            property: "opacity"
            from: 0
            to: 1
            duration: 250
            easing.type: Easing.InOutCubic
        }
        NumberAnimation {
            target: shift
            property: "y"
            from: (swap.fromBelow ? 1 : -1) * swap.height / 5
            to: 0
            duration: 250
            easing.type: Easing.InOutCubic
        }
    }
}
