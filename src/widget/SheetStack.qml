import QtQuick
import Morvik

// Makes the sheets that Sheets asks for, by their type name, over the window. A sheet that
// cannot be made is dismissed at once, so its caller is never left waiting.
Item {
    id: stack
    objectName: "sheetStack"

    Connections {
        target: Sheets
        function onOpenRequested(id, sheet, props) {
            const component = Qt.createComponent("qrc:/Morvik/" + sheet + ".qml")
            if (component.status !== Component.Ready) {
                console.warn("no sheet", sheet, component.errorString())
                Sheets.dismiss(id)
                return
            }
            const properties = Object.assign({ "sheetId": id }, props)
            const made = component.createObject(stack, properties)
            if (!made) {
                Sheets.dismiss(id)
                return
            }
            made.open()
        }
    }
}
