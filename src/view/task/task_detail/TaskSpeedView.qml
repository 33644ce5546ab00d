import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCharts
import Morvik

// A task's current download and upload speeds as a two-entry legend and, below it, a chart of
// the recent speeds. `upSpeeds` and `downSpeeds` are lists of points (x: milliseconds since the
// epoch, y: bytes per second). A tap on the chart shows a trackball (a vertical line with each
// series' value) and a crosshair (a horizontal line), both hidden 2 s later.
ColumnLayout {
    id: view
    objectName: "taskSpeedView"

    property var upSpeeds: []
    property var downSpeeds: []
    property alias speed: speed
    readonly property color lineColor: Theme.dark ? "white" : Theme.primary

    spacing: 8

    TaskSpeedModel {
        id: speed
        upSpeeds: view.upSpeeds
        downSpeeds: view.downSpeeds
        onChanged: view.redraw()
    }

    function redraw() {
        speed.draw(upLine, downLine);
        yAxis.relabel();
    }
    Component.onCompleted: redraw()

    component LegendEntry: Row {
        property color dot
        property alias text: label.text
        property string tint
        spacing: 0
        Rectangle {
            width: 13
            height: 13
            radius: 6.5
            color: parent.dot
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: label
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: parent.tint !== "" ? parent.tint : Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Flow {
        Layout.fillWidth: true
        spacing: 16
        LegendEntry {
            objectName: "downLegend"
            dot: "#58BFEC"
            text: " " + speed.downLegend
            tint: speed.downLegendColor
        }
        LegendEntry {
            objectName: "upLegend"
            dot: "#FC3F3B"
            text: " " + speed.upLegend
            tint: speed.upLegendColor
        }
    }

    Item {
        id: area
        objectName: "speedChartArea"
        Layout.fillWidth: true
        Layout.preferredHeight: speed.showChart ? 200 : 0
        clip: true
        visible: Layout.preferredHeight > 0
        Behavior on Layout.preferredHeight {
            NumberAnimation {
                duration: 250
                easing.type: Easing.InOutCubic
            }
        }

        ChartView {
            id: chart
            objectName: "speedChart"
            width: parent.width
            height: 200
            antialiasing: true
            backgroundColor: "transparent"
            plotAreaColor: "transparent"
            legend.visible: false
            margins.top: 4
            margins.bottom: 0
            margins.left: 0
            margins.right: 4
            theme: Theme.dark ? ChartView.ChartThemeDark : ChartView.ChartThemeLight
            // A theme change resets the series' colours: set them again once it is done.
            function recolour() {
                downArea.color = Qt.rgba(0.345, 0.749, 0.925, 0.35);
                downArea.borderColor = "#58BFEC";
                upArea.color = Qt.rgba(0.988, 0.247, 0.231, 0.35);
                upArea.borderColor = "#FC3F3B";
                chart.backgroundColor = "transparent";
            }
            Connections {
                target: Theme
                function onDarkChanged() {
                    Qt.callLater(chart.recolour);
                }
            }
            Component.onCompleted: recolour()

            DateTimeAxis {
                id: xAxis
                format: "HH:mm:ss"
                tickCount: 4
                min: speed.timeMin
                max: speed.timeMax
                labelsFont.pixelSize: 10
                labelsColor: Theme.onSurfaceVariant
                gridLineColor: Qt.rgba(0.5, 0.5, 0.5, 0.2)
                lineVisible: false
            }
            CategoryAxis {
                id: yAxis
                min: 0
                max: speed.speedMax
                labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                labelsFont.pixelSize: 10
                labelsColor: Theme.onSurfaceVariant
                gridLineColor: Qt.rgba(0.5, 0.5, 0.5, 0.2)
                lineVisible: false

                // Labels at four even steps, each the size text of its value.
                function relabel() {
                    for (const label of categoriesLabels.slice())
                        remove(label);
                    for (let i = 0; i <= 4; ++i) {
                        const v = speed.speedMax * i / 4;
                        append(speed.speedLabel(v) + (i === 0 ? " " : ""), v);
                    }
                }
            }

            AreaSeries {
                id: downArea
                name: "download"
                axisX: xAxis
                axisY: yAxis
                color: Qt.rgba(0.345, 0.749, 0.925, 0.35)
                borderColor: "#58BFEC"
                borderWidth: 2
                upperSeries: LineSeries {
                    id: downLine
                }
            }
            AreaSeries {
                id: upArea
                name: "upload"
                axisX: xAxis
                axisY: yAxis
                color: Qt.rgba(0.988, 0.247, 0.231, 0.35)
                borderColor: "#FC3F3B"
                borderWidth: 2
                upperSeries: LineSeries {
                    id: upLine
                }
            }
        }

        // The trackball and crosshair, over the plot area.
        Item {
            id: ball
            objectName: "speedTrackball"
            x: chart.x + chart.plotArea.x
            y: chart.y + chart.plotArea.y
            width: chart.plotArea.width
            height: chart.plotArea.height
            visible: false
            property var values: ({})
            property real tapX: 0
            property real tapY: 0
            readonly property real downY: dotY(values.down)
            readonly property real upY: dotY(values.up)

            function dotY(v) {
                if (v === undefined)
                    return 0;
                return chart.mapToPosition(Qt.point(values.time, v), downArea).y - y;
            }

            Rectangle {
                objectName: "trackballLine"
                x: ball.tapX
                width: 1
                height: parent.height
                color: view.lineColor
            }
            Rectangle {
                objectName: "crosshairLine"
                y: ball.tapY
                width: parent.width
                height: 1
                color: view.lineColor
            }
            Repeater {
                model: [{
                        "y": ball.downY,
                        "color": "#58BFEC",
                        "text": ball.values.downText
                    }, {
                        "y": ball.upY,
                        "color": "#FC3F3B",
                        "text": ball.values.upText
                    }]
                Item {
                    required property var modelData
                    required property int index
                    Rectangle {
                        x: ball.tapX - 4
                        y: modelData.y - 4
                        width: 8
                        height: 8
                        radius: 4
                        color: modelData.color
                        border.color: "white"
                        border.width: 1
                    }
                    Rectangle {
                        objectName: "trackballTip" + index
                        readonly property bool leftSide: ball.tapX > ball.width / 2
                        x: leftSide ? ball.tapX - width - 8 : ball.tapX + 8
                        y: Math.max(0, Math.min(ball.height - height, modelData.y - height / 2 + (index === 0 ? -12 : 12)))
                        width: tip.implicitWidth + 12
                        height: tip.implicitHeight + 6
                        radius: 4
                        color: Qt.rgba(0.15, 0.15, 0.15, 0.85)
                        Label {
                            id: tip
                            anchors.centerIn: parent
                            text: (ball.values.timeText || "") + "  " + (modelData.text || "")
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            color: modelData.color
                        }
                    }
                }
            }
        }

        Timer {
            id: hideBall
            interval: 2000
            onTriggered: ball.visible = false
        }

        MouseArea {
            objectName: "speedChartTouch"
            anchors.fill: ball
            onClicked: mouse => view.showTrackball(mouse.x, mouse.y)
        }
    }

    /// Shows the trackball and crosshair at a point of the plot area.
    function showTrackball(px, py) {
        const value = chart.mapToValue(Qt.point(px + chart.plotArea.x, py + chart.plotArea.y), downArea);
        const values = speed.valuesAt(value.x);
        if (values.time === undefined)
            return;
        ball.values = values;
        ball.tapX = chart.mapToPosition(Qt.point(values.time, 0), downArea).x - chart.plotArea.x;
        ball.tapY = py;
        ball.visible = true;
        hideBall.restart();
    }
}
