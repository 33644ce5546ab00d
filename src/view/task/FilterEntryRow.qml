import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One entry of the filter and sort sheet: leading icon, title, and a tick box on the filter
// pages or the direction arrow on the sorting page.
ItemDelegate {
    id: row

    property string key
    property string title
    property string iconName
    property string iconColor
    property bool ticked
    property bool sorting: false
    property bool arrowShown: false
    property bool arrowUp: false

    width: ListView.view ? ListView.view.width : parent.width
    implicitHeight: 44
    leftPadding: 16
    rightPadding: 8

    background: Rectangle {
        color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12
        MaterialIcon {
            name: row.iconName
            size: 20
            color: row.iconColor !== "" ? row.iconColor : Theme.accentText
        }
        Label {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Theme.onSurface
        }
        CheckBox {
            visible: !row.sorting
            checked: row.ticked
            // The tap changes the stored filter, which then ticks the box.
            checkable: false
            onClicked: row.clicked()
        }
        MaterialIcon {
            visible: row.sorting
            name: "arrow_downward"
            size: 20
            color: Theme.accentText
            scale: row.arrowShown ? 1 : 0
            rotation: row.arrowUp ? 180 : 0
            Behavior on scale {
                NumberAnimation {
                    duration: 250
                }
            }
            Behavior on rotation {
                NumberAnimation {
                    duration: 250
                }
            }
        }
    }
}
