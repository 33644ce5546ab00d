import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// The filter and sort sheet: six pages (status, directory, tag, category, tracker, sorting) over
// their tab bar, then "Reset filters" and "Refresh Task List". Every tap stores its filter at
// once; the list takes it when the sheet closes, whichever way. Closed with no value.
BottomSheet {
    id: sheet
    objectName: "filterSelectionCard"

    FilterSelectionModel {
        id: filterModel
    }

    onClosed: filterModel.sheetClosed()

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "filter_list"
            color: Theme.accentText
        }
        title: RowLayout {
            spacing: 6
            Label {
                text: Texts.s.filter
                textFormat: Text.PlainText
                color: Theme.accentText
                font.family: Theme.titleFont
                font.pixelSize: 18
                font.bold: true
            }
            Repeater {
                objectName: "filterMarks"
                model: filterModel.marks
                delegate: MaterialIcon {
                    required property string modelData
                    objectName: "filterMark_" + modelData
                    name: modelData
                    size: 16
                    color: Theme.accentText
                }
            }
            Item {
                Layout.fillWidth: true
            }
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        StackLayout {
            id: pages
            Layout.fillWidth: true
            Layout.leftMargin: -16
            Layout.rightMargin: -16
            // From the window, not from the sheet's own bound: the sheet measures its height once
            // as it starts to rise, when its parent may not be laid out yet.
            Layout.preferredHeight: Math.max(160, Math.min(440, (ApplicationWindow.window ? ApplicationWindow.window.height : 760) - 320))
            currentIndex: tabs.currentIndex

            FilterPage {
                tab: 0
                entries: filterModel.statusEntries
                onTapped: (key, fixed) => filterModel.tap(0, key, fixed)
            }
            FilterPage {
                tab: 1
                entries: filterModel.directoryEntries
                fixed: filterModel.directoryFixed
                onTapped: (key, fixed) => filterModel.tap(1, key, fixed)
            }
            FilterPage {
                tab: 2
                entries: filterModel.tagEntries
                fixed: filterModel.tagFixed
                onTapped: (key, fixed) => filterModel.tap(2, key, fixed)
            }
            FilterPage {
                tab: 3
                entries: filterModel.categoryEntries
                fixed: filterModel.categoryFixed
                onTapped: (key, fixed) => filterModel.tap(3, key, fixed)
            }
            FilterPage {
                tab: 4
                entries: filterModel.trackerEntries
                fixed: filterModel.trackerFixed
                onTapped: (key, fixed) => filterModel.tap(4, key, fixed)
            }
            FilterPage {
                tab: 5
                entries: filterModel.sortEntries
                sorting: true
                onTapped: (key, fixed) => filterModel.tap(5, key, fixed)
            }
        }

        TabBar {
            id: tabs
            objectName: "filterTabs"
            // The tracker page needs the task lists to carry their trackers.
            onCurrentIndexChanged: filterModel.showTab(currentIndex)
            Layout.fillWidth: true
            Layout.leftMargin: -16
            Layout.rightMargin: -16
            background: Rectangle {
                color: "transparent"
            }
            Repeater {
                model: filterModel.tabs
                delegate: TabButton {
                    required property var modelData
                    required property int index
                    objectName: "filterTab_" + index
                    width: implicitWidth
                    font.capitalization: Font.MixedCase
                    contentItem: Column {
                        spacing: 2
                        MaterialIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: modelData.icon
                            size: 20
                            color: tabs.currentIndex === index ? Theme.accentText : Theme.onSurfaceVariant
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.bold: tabs.currentIndex === index
                            color: tabs.currentIndex === index ? Theme.accentText : Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 12
            TonalButton {
                objectName: "filterReset"
                text: Texts.s.clearFilter
                leftPadding: 16
                contentItem: Row {
                    spacing: 6
                    MaterialIcon {
                        name: "filter_alt_off"
                        size: 18
                        color: Theme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: Texts.s.clearFilter
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: filterModel.resetFilters()
            }
            TonalButton {
                objectName: "filterRefresh"
                text: Texts.s.refreshTaskList
                leftPadding: 16
                contentItem: Row {
                    spacing: 6
                    MaterialIcon {
                        name: "refresh"
                        size: 18
                        color: Theme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: Texts.s.refreshTaskList
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: {
                    filterModel.refreshTaskList()
                    sheet.close()
                }
            }
        }
    }
}
