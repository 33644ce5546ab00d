import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// A segmented control: one outlined row of segments, the chosen one filled and ticked.
// `segments` is a list of {value, text}; choosing one emits `chosen(value)` and nothing else.
Rectangle {
    id: control

    property var segments: []
    property int value

    signal chosen(int value)

    Layout.fillWidth: true
    implicitHeight: 40
    radius: height / 2
    color: "transparent"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: control.segments

            Rectangle {
                id: segment
                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === control.value
                objectName: "segment" + modelData.value
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: selected ? Theme.secondaryContainer : "transparent"
                radius: index === 0 || index === control.segments.length - 1 ? control.radius : 0

                // The inner corners of the end segments stay square.
                Rectangle {
                    visible: segment.selected && segment.radius > 0
                    width: parent.width / 2
                    height: parent.height
                    x: segment.index === 0 ? parent.width / 2 : 0
                    color: parent.color
                }
                Rectangle {
                    visible: segment.index > 0
                    width: 1
                    height: parent.height
                    color: Theme.outline
                }
                RowLayout {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 8)
                    spacing: 4
                    MaterialIcon {
                        visible: segment.selected
                        name: "check"
                        size: 16
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: segment.modelData.text.toUpperCase()
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.onSurface
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                TapHandler {
                    onTapped: control.chosen(segment.modelData.value)
                }
            }
        }
    }

    // The outline over the segments, so a filled end segment does not cover it.
    Rectangle {
        anchors.fill: parent
        radius: control.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
    }
}
