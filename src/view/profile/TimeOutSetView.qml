import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The time-out of every HTTP request, in whole seconds.
ProfilePage {
    id: page
    objectName: "TimeOutSetView"
    title: Texts.s.timeout

    RefreshSettingsModel {
        id: refresh
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        anchors.topMargin: 20

        ProfileSection {
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 8

                ProfileValue {
                    objectName: "timeoutValue"
                    number: String(refresh.timeout)
                    unit: Texts.s.second
                }
                ProfileSecondsSlider {
                    objectName: "timeoutSlider"
                    Layout.fillWidth: true
                    seconds: refresh.timeout
                    onSecondsMoved: position => refresh.slideTimeout(position)
                }
            }
        }
    }
}
