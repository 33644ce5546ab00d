import QtQuick
import QtQuick.Layouts
import Morvik

// The bottom navigation: one item per page, the current one marked by a tinted pill behind its
// icon. Labels show as the catalog writes them.
Rectangle {
    id: bar
    objectName: "navigationBar"

    property var items: []
    property int currentIndex: 0

    signal tapped(int index)

    implicitHeight: 72
    color: Theme.navigationBar

    Behavior on color {
        ColorAnimation {
            duration: Theme.transitionMs
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: bar.items

            Item {
                id: entry
                objectName: "nav_" + modelData.page
                required property var modelData
                required property int index
                readonly property bool current: index === bar.currentIndex

                Layout.fillWidth: true
                Layout.fillHeight: true

                Rectangle {
                    id: pill
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: 64
                    height: 32
                    radius: 16
                    color: Theme.secondaryContainer
                    opacity: entry.current ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: Theme.transitionMs
                        }
                    }
                }
                MaterialIcon {
                    anchors.centerIn: pill
                    name: entry.modelData.icon
                    color: entry.current ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                }
                Text {
                    objectName: "navLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: pill.bottom
                    anchors.topMargin: 4
                    text: entry.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: entry.current
                    color: entry.current ? Theme.onSurface : Theme.onSurfaceVariant
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: bar.tapped(entry.index)
                }
            }
        }
    }
}
