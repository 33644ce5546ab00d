import QtQuick
import Morvik

// An aria2 server's global limits and its default limits for each download.
SpeedLimitPage {
    objectName: "SpeedLimitAria2View"
    secondHeading: Texts.s.speedLimitPerTask.toUpperCase()
    altSwitch: false
    saveText: Texts.s.saveChanges.toUpperCase()
}
