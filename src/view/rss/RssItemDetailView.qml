import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One feed item over the whole window: its title, a button that opens its link in the browser
// (http and https only) and its description as cleaned rich text, which loads nothing remote.
// A long description is cleaned off the interface thread; the page waits for it with a spinner.
PagePopup {
    id: page
    objectName: "rssItemDetail"

    property string title
    property string link
    /// The RssDescription shown.
    property var description
    readonly property bool cleaning: description !== null && description !== undefined
                                     && !description.ready

    contentItem: ColumnLayout {
        spacing: 0
        AppBar {
            Layout.fillWidth: true
            title: page.title !== "" ? page.title : "NO NAME"
            leading: ToolButton {
                objectName: "rssDetailBack"
                contentItem: MaterialIcon {
                    name: "arrow_back"
                    color: Theme.onAppBar
                }
                onClicked: page.close()
            }
            actions: ToolButton {
                objectName: "rssDetailOpen"
                PlainToolTip {
                    visible: parent.hovered
                    text: "Open in browser"
                }
                contentItem: MaterialIcon {
                    name: "open_in_browser"
                    color: Theme.onAppBar
                }
                onClicked: {
                    if (page.link !== "")
                        Platform.openUrl(page.link)
                }
            }
            HoverHandler {
                id: titleHover
            }
            PlainToolTip {
                visible: titleHover.hovered && page.title !== ""
                text: page.title
            }
        }
        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: body.implicitHeight + 16
            Text {
                id: body
                objectName: "rssDetailBody"
                x: 8
                y: 8
                width: flick.width - 16
                text: page.description ? page.description.html : ""
                // Cleaned HTML: no images, styles, scripts or frames remain, so nothing is fetched.
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: Theme.onSurface
                linkColor: Theme.accentText
                onLinkActivated: link => Platform.openUrl(link)
            }
            ScrollIndicator.vertical: ScrollIndicator {}
            BusyIndicator {
                objectName: "rssDetailBusy"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: 32
                height: 32
                visible: page.cleaning
                running: page.cleaning
            }
        }
    }
}
