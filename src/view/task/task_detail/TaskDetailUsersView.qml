import QtQuick
import Morvik

// Its content is to come: for now the tab tells what it holds.
TaskDetailPlaceholder {
    objectName: "TaskDetailUsersView"
    icon: "people"
    text: detail && detail.peerCount === 0 ? Texts.s.noPeersReminder : (detail ? detail.peerCount + " · " + Texts.s.users : "")
}
