import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The settings hub behind the navigation's "more" item: two groups of tiles, each opening a
// settings page, a sheet, the discussion page or the about screen.
Page {
    id: hub
    objectName: "ProfileView"

    property alias model: model
    property alias navigator: navigator

    function openPage(name, props) {
        navigator.push(name, props)
    }

    ProfileViewModel {
        id: model
    }

    ProfileNavigator {
        id: navigator
    }

    background: Rectangle {
        color: Theme.background
    }
    header: AppBar {
        title: Texts.s.more
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 20

            Item {
                implicitHeight: 4
            }

            ProfileSection {
                heading: "NAS"
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                ProfileTile {
                    objectName: "tileTimeout"
                    text: Texts.s.timeout
                    value: String(model.timeout)
                    onClicked: hub.openPage("TimeOutSetView")
                }
                ProfileTile {
                    objectName: "tileRefreshInterval"
                    text: Texts.s.refreshInterval
                    value: String(model.refreshInterval)
                    onClicked: hub.openPage("RefreshIntervalView")
                }
                ProfileTile {
                    objectName: "tileSpeedLimit"
                    text: Texts.s.speedLimit
                    onClicked: Sheets.openSheet("SpeedLimitServerSheet", {
                        "servers": model.servers
                    }, function (server) {
                        if (server === undefined)
                            return
                        const pages = {
                            "tr": "SpeedLimitTrView",
                            "qb": "SpeedLimitQbView",
                            "aria2": "SpeedLimitAria2View"
                        }
                        hub.openPage(pages[server.kind], {
                            "nasUuid": server.uuid
                        })
                    })
                }
                ProfileTile {
                    objectName: "tileDisplayOptions"
                    text: Texts.s.displayOptions
                    onClicked: hub.openPage("DisplayOptionView")
                }
            }

            ProfileSection {
                heading: "MORVIK"
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                ProfileTile {
                    objectName: "tileFilterOptions"
                    text: Texts.s.filterOpts
                    onClicked: hub.openPage("FilterOptionsView")
                }
                ProfileTile {
                    objectName: "tileServerAlias"
                    text: Texts.s.serverAlias
                    value: String(model.aliasCount)
                    onClicked: hub.openPage("TrackersAliasView")
                }
                ProfileTile {
                    objectName: "tileLanguage"
                    text: Texts.s.language
                    onClicked: Sheets.openSheet("LanguageSheet", {
                        "model": model
                    })
                }
                ProfileTile {
                    objectName: "tileThemeColor"
                    text: Texts.s.themeColor
                    onClicked: hub.openPage("ThemeColorView")
                }
                ProfileTile {
                    objectName: "tileDiscussion"
                    text: Texts.s.discussion
                    trailingIcon: "group"
                    onClicked: {
                        if (!model.openDiscussion())
                            urlDialog.open()
                    }
                }
                ProfileTile {
                    objectName: "tileAbout"
                    text: Texts.s.about
                    trailingIcon: "info_outline"
                    onClicked: hub.openPage("AboutView")
                }
            }

            Item {
                implicitHeight: 16
            }
        }
    }

    // The address that could not be opened, to copy into a browser. A tap outside closes it.
    Dialog {
        id: urlDialog
        objectName: "urlCannotOpen"

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 480, 520)
        modal: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        padding: 24

        Overlay.modal: Rectangle {
            color: "#80000000"
        }
        background: Rectangle {
            radius: 24
            color: Theme.dark ? "#2b2b2f" : "white"
        }
        header: Label {
            text: Texts.s.urlCannotOpen
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            padding: 24
            bottomPadding: 0
            font.pixelSize: 20
            color: Theme.onSurface
        }
        contentItem: ColumnLayout {
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: Texts.s.copyAndOpenInBrowser
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            TextEdit {
                objectName: "urlCannotOpenAddress"
                Layout.fillWidth: true
                text: model.discussionUrl
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                color: Theme.primary
            }
        }
    }
}
