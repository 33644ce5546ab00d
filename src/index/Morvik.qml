import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Morvik

// The root view: the window's theme (seeded by the chosen theme colour, light or dark as the
// system is) and locale, the home view, the sheets and the snack bar.
ApplicationWindow {
    id: window
    width: 1100
    height: 760
    visible: true
    title: "MORVIK"

    // Reading the state object creates it and starts its loading.
    readonly property var ctl: Ctl

    locale: Qt.locale(Texts.localeName)
    font.family: Theme.bodyFont
    color: Theme.background
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background

    Behavior on color {
        ColorAnimation {
            duration: Theme.transitionMs
        }
    }

    IndexView {
        id: home
        anchors.fill: parent
    }

    SheetStack {
        anchors.fill: parent
    }

    SnackBar {
        lift: home.navigationHeight
    }
}
