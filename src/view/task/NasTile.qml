import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One server of the drawer: status icon, title, address and status line, the edit button. A tap
// enables or disables it, a long press or a right click switches its alternative speed limits, a
// swipe to the left deletes it after a confirmation.
SwipeDelegate {
    id: tile

    required property string uuid
    required property string title
    required property string url
    required property bool serverEnabled
    required property string statusIcon
    required property string tone
    required property string line
    required property string errorText
    required property string dlText
    required property string upText
    required property string freeText
    required property bool altSpeed
    property var servers

    readonly property color toneColor: tone === "red" ? Theme.red : tone === "green" ? Theme.green : (Theme.dark ? "white" : Theme.primary)

    objectName: "nasTile_" + uuid
    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 12
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8

    onClicked: servers.tap(uuid)
    LongPress {
        objectName: "nasLongPress"
        onActivated: tile.servers.longPress(tile.uuid)
    }
    swipe.onCompleted: servers.askDelete(uuid)

    Connections {
        target: tile.servers
        function onDeleteKept(uuid) {
            if (uuid === tile.uuid)
                tile.swipe.close()
        }
    }

    background: Rectangle {
        color: tile.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : Theme.surface
    }

    swipe.right: Rectangle {
        width: tile.width
        height: tile.height
        anchors.right: parent.right
        color: Theme.red
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.s["delete"]
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
        }
    }

    contentItem: RowLayout {
        spacing: 12
        MaterialIcon {
            objectName: "nasStatusIcon"
            Layout.alignment: Qt.AlignVCenter
            name: tile.statusIcon
            color: tile.toneColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.onSurface
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                text: tile.url
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 10
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "nasStatusText"
                Layout.fillWidth: true
                visible: tile.line === "error" || tile.line === "waiting" || tile.line === "fetching"
                text: tile.line === "fetching" ? Texts.s.fetching : tile.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: tile.line === "waiting" ? Theme.onSurfaceVariant : Theme.red
            }
            Flow {
                objectName: "nasSpeeds"
                Layout.fillWidth: true
                visible: tile.line === "speeds"
                spacing: 5
                Repeater {
                    model: [{ icon: "file_download", text: tile.dlText }, { icon: "file_upload", text: tile.upText }, { icon: "folder", text: tile.freeText }].filter(entry => entry.text !== "")
                    delegate: Row {
                        required property var modelData
                        spacing: 2
                        MaterialIcon {
                            name: modelData.icon
                            size: 12
                            color: Theme.onSurfaceVariant
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            color: Theme.onSurfaceVariant
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                MaterialIcon {
                    objectName: "nasAltSpeed"
                    visible: tile.altSpeed
                    name: "speed"
                    size: 12
                    color: Theme.red
                }
            }
        }
        RoundButton {
            objectName: "nasEdit"
            Layout.alignment: Qt.AlignVCenter
            flat: true
            implicitWidth: 40
            implicitHeight: 40
            contentItem: MaterialIcon {
                name: "edit"
                size: 20
                color: Theme.primary
            }
            background: Rectangle {
                radius: 20
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, parent.down ? 0.32 : 0.2)
            }
            onClicked: tile.servers.edit(tile.uuid)
        }
    }
}
