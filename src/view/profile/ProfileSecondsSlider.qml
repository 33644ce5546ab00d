import QtQuick
import QtQuick.Controls
import Morvik

// Whole seconds from 1 to 60 with the value over the thumb while it is held. `seconds` follows
// the setting; secondsMoved(position) reports every change of position the user makes.
Slider {
    id: slider

    property int seconds

    signal secondsMoved(real position)

    from: 1
    to: 60
    stepSize: 1
    snapMode: Slider.SnapAlways
    value: seconds
    onMoved: {
        secondsMoved(value)
        // Dragging broke the binding; the setting decides again.
        value = Qt.binding(() => slider.seconds)
    }

    PlainToolTip {
        parent: slider.handle
        visible: slider.pressed
        text: String(Math.trunc(slider.value))
    }
}
