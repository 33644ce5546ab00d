import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// One page of the filter and sort sheet: the entries, drawn from the bottom up (the first entry
// lowest), and the fixed entries below them.
ColumnLayout {
    id: page

    property int tab
    property var entries
    property var fixed: null
    property bool sorting: false

    signal tapped(string key, bool fixed)

    spacing: 0

    ListView {
        id: list
        objectName: "filterList_" + page.tab
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        verticalLayoutDirection: ListView.BottomToTop
        model: page.entries
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: FilterEntryRow {
            required key
            required title
            required iconName
            required iconColor
            required ticked
            required arrowShown
            required arrowUp
            objectName: "filterEntry_" + page.tab + "_" + key
            sorting: page.sorting
            onClicked: page.tapped(key, false)
        }
    }
    Repeater {
        model: page.fixed
        delegate: FilterEntryRow {
            required key
            required title
            required iconName
            required iconColor
            required ticked
            objectName: "filterFixed_" + page.tab + "_" + key
            Layout.fillWidth: true
            width: page.width
            onClicked: page.tapped(key, true)
        }
    }
}
