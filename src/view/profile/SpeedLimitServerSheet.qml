import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The servers whose global speed limits can be set: every configured server in list order, only
// the enabled and logged-in ones tappable, a marker where the alternative limits are in force.
// Closed with {uuid, kind} of the tapped server.
BottomSheet {
    id: sheet
    objectName: "speedLimitServerSheet"

    property var servers

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "speed"
            color: Theme.accentText
        }
        title: Label {
            text: Texts.s.speedLimit
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        Repeater {
            model: sheet.servers

            delegate: ProfileTile {
                required property int index
                required property string uuid
                required property string title
                required property string kind
                required property bool tappable
                required property bool altSpeed

                objectName: "speedLimitServer" + index
                Layout.fillWidth: true
                text: title
                enabled: tappable
                trailingIcon: altSpeed ? "slow_motion_video" : ""
                onClicked: sheet.finish({
                    "uuid": uuid,
                    "kind": kind
                })
            }
        }
    }
}
