import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// What the home view and the task cards show: the feed page, and the tracker, tag and category
// lines. Each tile opens a sheet that allows or disallows its option.
ProfilePage {
    id: page
    objectName: "DisplayOptionView"
    title: Texts.s.displayOptions

    DisplayOptionsModel {
        id: options
    }

    readonly property var icons: ["rss_feed", "dns", "sell", "category"]

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 8

            ProfileSection {
                Layout.topMargin: 20
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                Repeater {
                    model: options.options

                    delegate: ProfileTile {
                        required property int index
                        required property var modelData

                        objectName: "displayOption" + index
                        Layout.fillWidth: true
                        text: modelData.text
                        value: modelData.state
                        onClicked: Sheets.openSheet("AllowOptionSheet", {
                            "text": modelData.text,
                            "reminder": modelData.reminder,
                            "icon": page.icons[index]
                        }, function (allowed) {
                            if (allowed !== undefined)
                                options.setOption(index, allowed)
                        })
                    }
                }
            }
            Label {
                objectName: "displayOptReminder"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                text: Texts.s.displayOptReminder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: "grey"
            }
        }
    }
}
