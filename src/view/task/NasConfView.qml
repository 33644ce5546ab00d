import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Morvik

// The server configuration editor: title, kind, URL and credentials of one server, with a login
// test before it closes.
//
// Open it with the uuid of the server to edit, or without one for a new server:
//   Sheets.openSheet("NasConfView", {nasUuid: nas.uuid}, function (record) {
//       if (record !== undefined)
//           NasRecords.nasEdit(record)
//   })
// Props:
//   nasUuid  the server to edit; "" (the default) for a new one.
// Closed with the edited record, an opaque value for NasRecords.nasEdit (NasRecords::unwrap in
// C++); Cancel and Escape close it with nothing, and so does a tap outside until a field was
// changed.
BottomSheet {
    id: sheet
    objectName: "nasConfView"

    property string nasUuid

    holdsInput: form.dirty

    readonly property NasConfViewModel form: NasConfViewModel {
        objectName: "nasConfForm"
        nasUuid: sheet.nasUuid
        onSaved: record => sheet.finish(record)
    }

    component FieldRow: RowLayout {
        id: row

        property string label
        property string hint
        property string value
        property bool secret: false
        property int hints: Qt.ImhNone
        property string fieldName
        signal edited(string text)

        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 8
        spacing: 8

        Label {
            text: row.label
            textFormat: Text.PlainText
            color: Theme.onSurface
            font.bold: true
            Layout.preferredWidth: 150
            elide: Text.ElideRight
        }
        TextField {
            id: field
            objectName: row.fieldName
            Layout.fillWidth: true
            text: row.value
            placeholderText: row.hint
            horizontalAlignment: TextInput.AlignHCenter
            echoMode: row.secret && !sheet.form.passwdVisible ? TextInput.Password : TextInput.Normal
            inputMethodHints: row.hints | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            selectByMouse: true
            onTextEdited: row.edited(text)
        }
        TextFromClearBotton {
            shown: field.text !== ""
            size: 26
            onPressed: row.edited("")
        }
    }

    component SwitchRow: RowLayout {
        id: switchRow

        property string label
        property bool checked
        property string switchName
        signal toggled(bool on)

        Layout.fillWidth: true
        spacing: 8

        // Centred in the row's height: a wrapped label can stay as tall as two lines after the
        // row widened, which left a single line of it above the switch's middle.
        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: switchRow.label
            textFormat: Text.PlainText
            color: Theme.onSurface
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
        Switch {
            objectName: switchRow.switchName
            checked: switchRow.checked
            onToggled: switchRow.toggled(checked)
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.3)
    }

    contentItem: BottomUpView {
        icon: MaterialIcon {
            name: "dns"
            color: Theme.accentText
        }
        title: Label {
            objectName: "nasConfTitle"
            text: sheet.form.headerTitle
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.titleFont
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        action: SheetCancelButton {
            onClicked: sheet.close()
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, sheet.maxHeight - 80)
            contentHeight: body.implicitHeight
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                width: scroller.width
                spacing: 12

                Label {
                    text: Texts.s.aProfile
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.bold: true
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight + 16
                    radius: 12
                    color: Theme.surfaceVariant

                    ColumnLayout {
                        id: card
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        FieldRow {
                            fieldName: "titleField"
                            label: Texts.s.title
                            hint: "My NAS"
                            value: sheet.form.titleText
                            onEdited: text => sheet.form.titleText = text
                        }
                        Divider {}
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 12
                            Layout.rightMargin: 8
                            spacing: 8
                            Label {
                                text: Texts.s.downloader
                                textFormat: Text.PlainText
                                color: Theme.onSurface
                                font.bold: true
                                Layout.preferredWidth: 150
                                elide: Text.ElideRight
                            }
                            SheetComboBox {
                                objectName: "kindBox"
                                Layout.fillWidth: true
                                model: sheet.form.kindNames
                                currentIndex: sheet.form.kind
                                onActivated: index => sheet.form.kind = index
                            }
                        }
                        Divider {}
                        FieldRow {
                            fieldName: "urlField"
                            label: Texts.s.url
                            hint: sheet.form.urlHint
                            hints: Qt.ImhUrlCharactersOnly
                            value: sheet.form.url
                            onEdited: text => sheet.form.url = text
                        }
                        Divider {}
                        FieldRow {
                            visible: !sheet.form.onlyToken
                            fieldName: "userField"
                            label: Texts.s.user
                            hint: "admin"
                            value: sheet.form.user
                            onEdited: text => sheet.form.user = text
                        }
                        Divider {
                            visible: !sheet.form.onlyToken
                        }
                        FieldRow {
                            visible: !sheet.form.onlyToken
                            fieldName: "passwdField"
                            label: Texts.s.token
                            hint: "password"
                            secret: true
                            value: sheet.form.passwd
                            onEdited: text => sheet.form.passwd = text
                        }
                        FieldRow {
                            visible: sheet.form.onlyToken
                            fieldName: "tokenField"
                            label: "TOKEN"
                            hint: "TOKEN"
                            secret: true
                            value: sheet.form.token
                            onEdited: text => sheet.form.token = text
                        }
                    }
                }

                SwitchRow {
                    switchName: "passwdVisibleSwitch"
                    label: Texts.s.passwdVisable
                    checked: sheet.form.passwdVisible
                    onToggled: on => sheet.form.passwdVisible = on
                }
                SwitchRow {
                    switchName: "dontTestSwitch"
                    label: Texts.s.dontTestConnectivity
                    checked: sheet.form.dontTestConnectivity
                    onToggled: on => sheet.form.dontTestConnectivity = on
                }

                TonalButton {
                    id: saveButton
                    objectName: "saveAndExit"
                    Layout.alignment: Qt.AlignHCenter
                    enabled: sheet.form.canSave
                    text: Texts.s.saveAndExit
                    icon.width: 0
                    contentItem: RowLayout {
                        spacing: 8
                        MaterialIcon {
                            name: "save"
                            size: 20
                            color: saveButton.enabled ? saveButton.accent : Qt.rgba(0.5, 0.5, 0.5, 1)
                        }
                        Text {
                            text: saveButton.text
                            textFormat: Text.PlainText
                            font: saveButton.font
                            color: saveButton.enabled ? saveButton.accent : Qt.rgba(0.5, 0.5, 0.5, 1)
                        }
                    }
                    onClicked: sheet.form.save()
                }

                Label {
                    objectName: "securityReminder"
                    Layout.fillWidth: true
                    text: Texts.s.securityReminder
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 12
                }
                UnderlinedText {
                    objectName: "captureDataReminder"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    text: Texts.s.captureDataReminder
                    color: Theme.accentText
                    underlined: true
                    TapHandler {
                        onTapped: Platform.openUrl(sheet.form.captureArticleUrl)
                    }
                }
            }
        }
    }
}
