import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The product's name, the version with its build number, and the licence and privacy links.
ProfilePage {
    id: page
    objectName: "AboutView"
    title: Texts.s.about

    AboutViewModel {
        id: about
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 8

            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 40
                name: "cloud_download"
                size: 96
                color: Theme.accentText
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "MORVIK"
                textFormat: Text.PlainText
                font.family: Theme.titleFont
                font.pixelSize: 26
                color: Theme.onSurface
            }
            Label {
                objectName: "aboutVersion"
                Layout.alignment: Qt.AlignHCenter
                visible: about.version !== ""
                text: about.version
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
            ProfileSection {
                Layout.topMargin: 32
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                ProfileTile {
                    objectName: "aboutEula"
                    text: "EULA"
                    onClicked: about.openEula()
                }
                ProfileTile {
                    objectName: "aboutPrivacyPolicy"
                    text: "Privacy Policy".toUpperCase()
                    onClicked: about.openPrivacyPolicy()
                }
            }
        }
    }
}
