import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A list row that shows its text as it is. The style's own row reads markup, and Qt 6.4's icon
// label under it crashes on an image in its text. Also the entry of a drop-down list of names
// from outside.
ItemDelegate {
    id: row

    contentItem: Text {
        text: row.text
        textFormat: Text.PlainText
        font: row.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        color: row.enabled ? row.Material.foreground : row.Material.hintTextColor
    }
}
