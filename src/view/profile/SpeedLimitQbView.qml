import QtQuick
import Morvik

// A qBittorrent server's global and alternative limits. Its switch toggles the server's
// alternative-speed mode at once; Save sends the four limits.
SpeedLimitPage {
    objectName: "SpeedLimitQbView"
    secondHeading: Texts.s.temporarySpeedLimit.toUpperCase()
    altSwitch: true
    saveText: Texts.s.saveChanges.toUpperCase()
}
