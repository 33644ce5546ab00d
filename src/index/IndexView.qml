import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Morvik

// The home view: the page area over the bottom navigation, and the legal notice at the first
// start. The feed page is made anew each time it is shown, the settings page when it is first
// shown; the task list and the settings page keep their state.
Item {
    id: home
    objectName: "indexView"

    readonly property alias navigationHeight: navigation.height
    property alias model: model

    IndexViewModel {
        id: model
        window: home.Window.window
        onFilterSheetRequested: Sheets.openSheet("FilterSelectionCard", {})
        onLegalNoticeRequested: notice.open()
    }

    Item {
        id: pages
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: navigation.top

        TaskListView {
            anchors.fill: parent
            visible: model.currentPage === "tasks"
        }
        Loader {
            anchors.fill: parent
            active: model.currentPage === "rss"
            source: "qrc:/Morvik/RssView.qml"
        }
        Loader {
            // Made when first shown, then kept.
            readonly property bool shown: model.currentPage === "more"
            property bool made: false
            anchors.fill: parent
            active: made || shown
            visible: shown
            source: "qrc:/Morvik/ProfileView.qml"
            onShownChanged: if (shown) made = true
        }
    }

    NavigationBar {
        id: navigation
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        items: model.navigationItems
        currentIndex: model.currentIndex
        onTapped: index => model.tap(index)
    }

    LegalNoticeDialog {
        id: notice
        onAnswered: agreed => model.answerLegalNotice(agreed)
        onPrivacyPolicyTapped: model.openPrivacyPolicy()
    }

    Component.onCompleted: model.checkLegalNotice()
}
