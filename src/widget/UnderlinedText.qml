import QtQuick

// Wrapped text whose every line is underlined with a line two pixels thick in the text colour.
Item {
    id: root

    property alias text: label.text
    property alias color: label.color
    property bool underlined: true

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + (underlined ? 2 : 0)

    // The laid-out lines, collected while the text lays them out.
    property var lines: []
    property var pendingLines: []

    FontMetrics {
        id: metrics
        font: label.font
    }

    Text {
        id: label
        width: parent.width
        font.pixelSize: 14
        wrapMode: Text.Wrap
        // Messages carry what daemons send: never markup.
        textFormat: Text.PlainText
        onLineLaidOut: line => {
            if (line.number === 0)
                root.pendingLines = []
            root.pendingLines.push(Qt.rect(line.x, line.y, line.implicitWidth, line.height))
            if (line.isLast)
                root.lines = root.pendingLines
        }
    }

    Repeater {
        model: root.underlined ? root.lines : []
        Rectangle {
            required property rect modelData
            x: modelData.x
            y: modelData.y + metrics.ascent + Math.max(1, metrics.underlinePosition)
            width: Math.min(modelData.width, root.width - modelData.x)
            height: 2
            color: root.color
        }
    }
}
