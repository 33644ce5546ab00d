import QtQuick
import Morvik

// A Transmission server's global limits, each with its enable check box, and its alternative
// ("temporary") limits with their switch; everything is sent on Save.
SpeedLimitPage {
    objectName: "SpeedLimitTrView"
    checkBoxes: true
    secondHeading: Texts.s.temporarySpeedLimit.toUpperCase()
    altSwitch: true
    saveText: Texts.s.saveChanges
}
