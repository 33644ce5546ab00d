pragma Singleton
import QtQuick

// Where the snack bar may lie: never over a sheet. While sheets are open the bar lies above the
// highest of them, and every sheet leaves room above itself for the bar while one is shown.
QtObject {
    /// The open sheets (BottomSheet), each read by its top edge `y` in the window.
    property var sheets: []
    /// The height of the shown bar; 0 while none is shown. The snack bar keeps it.
    property real noticeHeight: 0
    readonly property real gap: 8
    /// What a sheet keeps free above itself.
    readonly property real room: noticeHeight > 0 ? noticeHeight + gap : 0
    /// The top edge of the highest open sheet; -1 while none is open.
    readonly property real sheetTop: {
        let top = -1
        for (const sheet of sheets) {
            if (top < 0 || sheet.y < top)
                top = sheet.y
        }
        return top
    }

    function add(sheet) {
        if (sheets.indexOf(sheet) < 0)
            sheets = sheets.concat([sheet])
    }
    function remove(sheet) {
        if (sheets.indexOf(sheet) >= 0)
            sheets = sheets.filter(s => s !== sheet)
    }
}
