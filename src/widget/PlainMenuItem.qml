import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A menu entry that shows its text as it is. The style's own entry reads markup, and Qt 6.4's
// icon label under it crashes on an image in its text.
MenuItem {
    id: entry

    contentItem: Text {
        readonly property real indicatorPadding: entry.checkable && entry.indicator ? entry.indicator.width + entry.spacing : 0
        leftPadding: entry.mirrored ? 0 : indicatorPadding
        rightPadding: entry.mirrored ? indicatorPadding : 0
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        color: entry.enabled ? entry.Material.foreground : entry.Material.hintTextColor
    }
}
