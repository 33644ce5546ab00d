import QtQuick
import QtQuick.Controls
import Morvik

// A settings page: the title bar with a back arrow that closes the page, on the page colour.
Page {
    id: page

    property alias actions: bar.actions

    function back() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    focus: true
    Keys.onEscapePressed: back()
    // The page takes the keys from whatever had them when it was shown, so Escape closes it.
    StackView.onActivating: forceActiveFocus()

    background: Rectangle {
        color: Theme.background
    }
    header: AppBar {
        id: bar
        title: page.title
        leading: ToolButton {
            objectName: "profileBack"
            contentItem: MaterialIcon {
                name: "arrow_back"
                color: Theme.onAppBar
            }
            onClicked: page.back()
        }
    }
}
