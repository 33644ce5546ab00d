import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A tool tip that shows its text as it is. The style's own tool tip (and the attached
// `ToolTip.text`) reads markup, so a name holding `<img src=...>` would fetch that address.
// Declare it inside the item it explains: `PlainToolTip { visible: hover.hovered; text: name }`.
ToolTip {
    id: tip

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.Material.foreground
    }
}
