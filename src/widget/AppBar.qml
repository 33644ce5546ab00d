import QtQuick
import QtQuick.Layouts
import Morvik

// A page's top bar: flat, the seed colour in the light theme and black in the dark one, with the
// title in Reem Kufi. Leading and trailing controls go into `leading` and `actions`.
Rectangle {
    id: bar
    objectName: "appBar"

    property string title
    property alias leading: leadingSlot.data
    property alias actions: actionSlot.data

    implicitHeight: 56
    color: Theme.appBar

    Behavior on color {
        ColorAnimation {
            duration: Theme.transitionMs
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: leadingSlot.children.length > 0 ? 4 : 16
        anchors.rightMargin: 4
        spacing: 4

        Row {
            id: leadingSlot
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "appBarTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.onAppBar
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.weight: Font.Medium
        }
        Row {
            id: actionSlot
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
