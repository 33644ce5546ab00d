import QtQuick
import QtQuick.Layouts

// The frame of a sheet's content: one header row (icon, a small gap, the title taking the free
// width, the action) and the caller's views below it, one under the other. It adds no text or
// button of its own.
ColumnLayout {
    id: frame
    objectName: "bottomUpView"

    property alias icon: iconSlot.data
    property alias title: titleSlot.data
    property alias action: actionSlot.data
    default property alias content: body.data

    spacing: 8

    RowLayout {
        objectName: "bottomUpHeader"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        spacing: 8

        Item {
            id: iconSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Item {
            id: titleSlot
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
            // The title takes the slot's width, so that it elides instead of pushing the action out.
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = Qt.binding(() => titleSlot.width)
            }
        }
        Item {
            id: actionSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    ColumnLayout {
        id: body
        objectName: "bottomUpBody"
        Layout.fillWidth: true
        // A sheet held to the window's height shrinks the parts of its body that can scroll.
        Layout.fillHeight: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 12
        visible: children.length > 0
    }
}
