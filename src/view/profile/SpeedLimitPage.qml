import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One server's global speed limits, the same layout for the three kinds: the global pair, then
// the second pair (alternative limits, or aria2's per-download defaults), then Save. Fields are
// filled once when the page opens and sent only on Save.
ProfilePage {
    id: page
    title: Texts.s.speedLimit

    property alias nasUuid: limits.nasUuid
    property alias limits: limits
    /// Transmission: check boxes for the global limits.
    property bool checkBoxes: false
    /// The second section's heading and whether it has the alternative-limits switch.
    property string secondHeading
    property bool altSwitch: true
    property string saveText: Texts.s.saveChanges

    SpeedLimitModel {
        id: limits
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
                heading: Texts.s.globalSpeedLimit.toUpperCase()

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 12
                    SpeedLimitRow {
                        objectName: "limitDl"
                        label: Texts.s.downloadLimit.toUpperCase()
                        text: limits.dl
                        checkable: page.checkBoxes
                        checked: limits.downloadLimited
                        onEdited: t => limits.dl = t
                        onCheckToggled: on => limits.downloadLimited = on
                        onStepped: up => limits.step("dl", up)
                    }
                    SpeedLimitRow {
                        id: upRow
                        objectName: "limitUp"
                        label: Texts.s.uploadLimit.toUpperCase()
                        text: limits.up
                        checkable: page.checkBoxes
                        checked: limits.uploadLimited
                        onEdited: t => limits.up = t
                        onCheckToggled: on => limits.uploadLimited = on
                        onStepped: up => limits.step("up", up)
                    }
                }
            }

            ProfileSection {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                heading: page.secondHeading

                headingItem: Switch {
                    objectName: "altSpeedSwitch"
                    visible: page.altSwitch
                    checked: limits.altSpeedEnabled
                    onToggled: {
                        limits.setAltSpeedEnabled(checked)
                        checked = Qt.binding(() => limits.altSpeedEnabled)
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 12
                    SpeedLimitRow {
                        objectName: "limitAltDl"
                        label: Texts.s.downloadLimit.toUpperCase()
                        text: limits.altDl
                        onEdited: t => limits.altDl = t
                        onStepped: up => limits.step("altDl", up)
                    }
                    SpeedLimitRow {
                        objectName: "limitAltUp"
                        label: Texts.s.uploadLimit.toUpperCase()
                        text: limits.altUp
                        onEdited: t => limits.altUp = t
                        onStepped: up => limits.step("altUp", up)
                    }
                }
            }

            TonalButton {
                id: saveButton
                objectName: "saveLimits"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 20
                focusPolicy: Qt.StrongFocus
                text: page.saveText
                onClicked: {
                    forceActiveFocus()
                    limits.save()
                }
            }
        }
    }

    // A tap outside the global upload field hands the keyboard focus to Save.
    TapHandler {
        onTapped: {
            if (upRow.field.activeFocus)
                saveButton.forceActiveFocus()
        }
    }
}
