import QtQuick
import QtQuick.Layouts

// A thin line between the parts of a settings card.
Rectangle {
    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.bottomMargin: 8
    implicitHeight: 1
    color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
}
