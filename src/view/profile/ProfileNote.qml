import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A small grey explanation under a setting.
Label {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 12
    color: "grey"
}
