import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvik

// Picks one of a server's categories. A tap on a row closes the sheet with that category's name;
// both cancel buttons and a tap outside close it with nothing. The list is read again whenever
// the state notifies. Rows are laid out from the bottom up: the first category sits just above
// the hint, and the list scrolls upwards towards the later ones.
BottomSheet {
    id: sheet
    objectName: "changeCategoryCard"

    property string nasUuid
    property int nasType: -1
    /// The task's current category; "" for none.
    property string current

    readonly property bool hasCategories: categories.count > 0

    // With a list, the sheet takes the window's height and gives it all to the list.
    height: hasCategories ? maxHeight : Math.min(implicitHeight, maxHeight)

    CategoryListModel {
        id: categories
        nasUuid: sheet.nasUuid
        current: sheet.current
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "category"
            color: Theme.accentText
        }
        title: EditCardTitle {
            text: Texts.s.setCategory
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        ListView {
            id: list
            objectName: "categoryList"
            visible: sheet.hasCategories
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            verticalLayoutDirection: ListView.BottomToTop
            model: categories
            // The frame's body takes only its content's height; this list wants the rest.
            Component.onCompleted: parent.Layout.fillHeight = true

            delegate: ItemDelegate {
                id: row
                objectName: "categoryRow_" + model.name
                required property var model
                required property int index
                width: ListView.view.width
                // Dense: as high as its lines.
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                topPadding: 6
                bottomPadding: 6
                leftPadding: 4
                rightPadding: 4
                onClicked: sheet.finish(model.name)

                contentItem: RowLayout {
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: row.model.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.onSurface
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: row.model.savePath !== ""
                            text: row.model.savePath
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                    }
                    MaterialIcon {
                        objectName: "categoryMark"
                        name: "category"
                        color: row.model.isCurrent ? (Theme.dark ? "white" : Theme.primary) : "grey"
                        opacity: row.model.isCurrent ? 1 : 0.3
                    }
                }
                // Thin dividers between the rows; the top row has none above it.
                Rectangle {
                    visible: row.index < list.count - 1
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 1
                    color: Theme.outline
                    opacity: 0.3
                }
            }
        }

        ColumnLayout {
            objectName: "categoryEmpty"
            visible: !sheet.hasCategories
            Layout.fillWidth: true
            Layout.topMargin: 30
            Layout.bottomMargin: 30
            spacing: 8
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "warning"
                size: 50
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "categoryEmptyText"
                Layout.fillWidth: true
                text: Texts.s.categoryEmptyReminder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.bodyFont
                color: Theme.onSurface
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            MaterialIcon {
                name: "info"
                size: 14
                color: "grey"
            }
            Label {
                Layout.fillWidth: true
                text: Texts.s.setCategoryReminder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: "grey"
            }
            FilledButton {
                objectName: "categoryCancel"
                text: Texts.s.cancel.toUpperCase()
                onClicked: sheet.close()
            }
        }
    }
}
