import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The notice at the first start. Nothing dismisses it but its two buttons: answered(false) for
// Exit, answered(true) for Agree. The privacy-policy line opens the browser and leaves it open.
Dialog {
    id: dialog
    objectName: "legalNotice"

    signal answered(bool agreed)
    signal privacyPolicyTapped()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 480, 560)
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 24

    Overlay.modal: Rectangle {
        color: "#80000000"
    }

    background: Rectangle {
        radius: 24
        color: Theme.dark ? "#2b2b2f" : "white"
    }

    header: Label {
        objectName: "legalNoticeTitle"
        text: Texts.s.legalNotice
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.pixelSize: 22
        color: Theme.onSurface
    }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            objectName: "legalNoticeDetail"
            Layout.fillWidth: true
            text: Texts.s.legalNoticeDetail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.onSurfaceVariant
        }
        Label {
            objectName: "privacyPolicy"
            text: "privacy policy".toUpperCase()
            textFormat: Text.PlainText
            color: "#2196F3"

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: dialog.privacyPolicyTapped()
            }
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }
        Button {
            objectName: "legalNoticeExit"
            Layout.bottomMargin: 12
            flat: true
            text: Texts.s.exit
            font.capitalization: Font.MixedCase
            onClicked: {
                dialog.close()
                dialog.answered(false)
            }
        }
        Button {
            objectName: "legalNoticeAgree"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            text: Texts.s.agree
            font.capitalization: Font.MixedCase
            contentItem: Text {
                text: parent.text
                textFormat: Text.PlainText
                font: parent.font
                color: Theme.onPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: 40
                implicitWidth: 88
                radius: 20
                color: parent.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary
            }
            onClicked: {
                dialog.close()
                dialog.answered(true)
            }
        }
    }
}
