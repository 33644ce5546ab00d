import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// How the filter sheet is reached: a button at the top of the task list, a second tap on the
// navigation's task item, or both. A switch takes effect as it is flipped.
ProfilePage {
    id: page
    objectName: "FilterOptionsView"
    title: Texts.s.filterOpts

    DisplayOptionsModel {
        id: options
    }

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

                ProfileSwitchTile {
                    objectName: "showTopFilterBtn"
                    title: Texts.s.showTopFilterBtn.toUpperCase()
                    subtitle: Texts.s.showTopFilterBtnReminder
                    checked: options.showTopFilterBtn
                    onToggled: on => options.setShowTopFilterBtn(on)
                }
                ProfileSwitchTile {
                    objectName: "useNavFilterBtn"
                    title: Texts.s.useNavFilterBtn.toUpperCase()
                    subtitle: Texts.s.useNavFilterBtnReminder
                    checked: options.useNavFilterBtn
                    onToggled: on => options.setUseNavFilterBtn(on)
                }
            }
        }
    }
}
