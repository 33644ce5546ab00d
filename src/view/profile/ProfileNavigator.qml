import QtQuick
import QtQuick.Controls
import Morvik

// The settings pages, pushed over the whole home view (bottom navigation included) and below the
// snack bar and the sheets. Closing the last page shows the hub again.
Item {
    id: navigator
    objectName: "profileNavigator"

    /// The pages shown over the hub.
    readonly property int depth: stack.depth - 1
    readonly property bool busy: stack.busy
    readonly property Item currentPage: stack.currentItem

    /// Pushes the page of QML type `name` with `props`.
    function push(name, props) {
        return stack.push("qrc:/Morvik/" + name + ".qml", props || {})
    }
    function clear() {
        stack.pop(null, StackView.Immediate)
    }

    parent: ApplicationWindow.window ? ApplicationWindow.window.contentItem : null
    anchors.fill: parent
    // Over the home view, under the snack bar.
    z: 0.5
    visible: depth > 0 || stack.busy

    // The stack always holds an empty first item, so that closing the last page is a pop (a
    // StackView keeps its last item).
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }
}
