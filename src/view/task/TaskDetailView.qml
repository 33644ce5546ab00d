import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// The task detail screen: a page that slides in over the window, its title bar holding the tab
// bar, one tab per entry of the view-model's tab list. Opened by the task grid through
// Sheets.openSheet("TaskDetailView", {task: ...}); it closes with no value, and its opener
// reloads the server's list afterwards. While open the view-model keeps the task live.
PagePopup {
    id: page
    objectName: "taskDetailView"

    property int sheetId: -1
    property var task
    property string title
    property string nasUuid
    property string taskKey
    property bool answered: false

    readonly property TaskDetailViewModel detail: TaskDetailViewModel {
        objectName: "taskDetailModel"
        task: page.task
    }

    Component.onCompleted: detail.start()

    onClosed: {
        detail.close()
        if (!answered) {
            answered = true
            if (sheetId >= 0)
                Sheets.dismiss(sheetId)
        }
        if (sheetId >= 0)
            destroy()
    }

    enter: Transition {
        NumberAnimation {
            property: "x"
            from: page.width
            to: 0
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "x"
            to: page.width
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: Theme.appBar

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                spacing: 4

                ToolButton {
                    objectName: "taskDetailBack"
                    // Centred on the tab labels, which sit at the bottom of the bar.
                    Layout.alignment: Qt.AlignBottom
                    Layout.preferredHeight: tabBar.height
                    contentItem: MaterialIcon {
                        name: "arrow_back"
                        color: Theme.onAppBar
                    }
                    onClicked: page.close()
                }
                TabBar {
                    id: tabBar
                    objectName: "taskDetailTabs"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom
                    background: null
                    Material.accent: Theme.onAppBar

                    Repeater {
                        model: page.detail.tabs
                        TabButton {
                            required property var modelData
                            objectName: "taskDetailTab_" + modelData.id
                            text: modelData.label
                            width: implicitWidth
                            font.capitalization: Font.MixedCase
                            Material.foreground: Theme.onAppBar
                        }
                    }
                }
            }
        }

        // The server no longer has the task: the tabs show it as last seen.
        Rectangle {
            objectName: "taskGoneBanner"
            visible: page.detail.gone
            Layout.fillWidth: true
            implicitHeight: goneRow.implicitHeight + 20
            color: Theme.red

            RowLayout {
                id: goneRow
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                MaterialIcon {
                    name: "cloud_off"
                    size: 20
                    color: "white"
                }
                Label {
                    objectName: "taskGoneText"
                    Layout.fillWidth: true
                    text: Texts.s.detailTaskGone
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: "white"
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabBar.currentIndex

            Repeater {
                model: page.detail.tabs
                Loader {
                    required property var modelData
                    required property int index
                    objectName: "taskDetailPage_" + modelData.id
                    active: index === tabBar.currentIndex || item !== null
                    source: "qrc:/Morvik/" + modelData.view + ".qml"
                    onLoaded: {
                        item.detail = page.detail;
                        // The general tab closes the page after a removal.
                        if (item.closeRequested)
                            item.closeRequested.connect(page.close);
                    }
                }
            }
        }
    }
}
