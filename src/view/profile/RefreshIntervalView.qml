import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// How often servers are asked for data: the task-list interval, the task detail interval and the
// file threshold with its ratio, which lengthen the detail interval for tasks with many files.
ProfilePage {
    id: page
    objectName: "RefreshIntervalView"
    title: Texts.s.refreshInterval

    RefreshSettingsModel {
        id: refresh
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 20

            ProfileSection {
                Layout.topMargin: 20
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                heading: Texts.s.global.toUpperCase()

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 8

                    ProfileValue {
                        objectName: "durationValue"
                        number: String(refresh.duration)
                        unit: Texts.s.second
                    }
                    ProfileSecondsSlider {
                        objectName: "durationSlider"
                        Layout.fillWidth: true
                        seconds: refresh.duration
                        onSecondsMoved: position => refresh.slideDuration(position)
                    }
                    ProfileNote {
                        text: Texts.s.refreshIntervalReminder
                    }
                }
            }

            ProfileSection {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 20
                heading: Texts.s.taskDetailPage.toUpperCase()

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 8

                    ProfileValue {
                        objectName: "detailValue"
                        number: String(refresh.durationInTaskDetail)
                        unit: Texts.s.second
                    }
                    ProfileSecondsSlider {
                        objectName: "detailSlider"
                        Layout.fillWidth: true
                        seconds: refresh.durationInTaskDetail
                        onSecondsMoved: position => refresh.slideDurationInTaskDetail(position)
                    }
                    ProfileNote {
                        text: Texts.s.taskDetailRefreshIntervalReminder
                    }

                    ProfileDivider {}
                    Label {
                        text: "FileThreshold"
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.onSurface
                    }
                    ProfileValue {
                        objectName: "thresholdValue"
                        number: String(refresh.fileThreshold)
                    }
                    ProfileStepper {
                        objectName: "threshold"
                        Layout.fillWidth: true
                        onStepped: delta => refresh.stepFileThreshold(delta)
                    }
                    ProfileNote {
                        text: Texts.s.fileThresholdReminder
                    }

                    ProfileDivider {}
                    Label {
                        text: "FileThresholdRatio"
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.onSurface
                    }
                    ProfileValue {
                        objectName: "ratioValue"
                        number: String(refresh.fileThresholdRatio)
                    }
                    ProfileStepper {
                        objectName: "ratio"
                        Layout.fillWidth: true
                        onStepped: delta => refresh.stepFileThresholdRatio(delta)
                    }
                    ProfileNote {
                        text: Texts.s.fileThresholdRatioReminder
                    }
                }
            }
        }
    }
}
