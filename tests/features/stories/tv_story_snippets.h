// The TV story pieces and the TV reader's panel and audio bar over a scripted controller, as QML snippets.
// The controller's calls land in `calls`; the reader's callbacks update the values the panel shows.
#pragma once

#include <QtCore/QByteArray>

namespace tavirelo::test {

inline const QByteArray kTvStoryPieces = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property int taps: 0
    color: KxTheme.background
    TvStoryHeader {
        objectName: "plain-header"
        width: parent.width
        title: "Truyện"
    }
    TvStoryHeader {
        objectName: "subtitled-header"
        y: 80
        width: parent.width
        title: "Truyện"
        subtitle: "22 truyện"
    }
    Row {
        y: 160
        spacing: 10
        TvStoryChip { objectName: "chip-no-action"; label: "Không hành động" }
        TvStoryChip { objectName: "chip-disabled"; label: "Tắt"; chipEnabled: false; action: () => root.taps++ }
        TvStoryChip { objectName: "chip-live"; label: "Bật"; action: () => root.taps++ }
    }
}
)";

inline const QByteArray kTvReaderPanelBar = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property var calls: []
    property alias fake: fake
    property alias panel: panel
    property alias bar: bar
    property bool hasAudio: true
    color: KxTheme.background

    function record(call) { calls = calls.concat([call]) }

    QtObject {
        id: fake
        signal changed()
        property real position: 0
        property real total: 0
        property bool playing: false
        property bool loading: false
        property string errorText: ""
        property real rate: 1.0
        property int sleepMinutes: 0
        property string currentLabel: "Bắc nam"
        property string currentVoice: "bac-nam"
        property var voices: [{ voice: "bac-nam", label: "Bắc nam" }, { voice: "bac-nu", label: "Bắc nữ" }]
        function playOrPause() { root.record("play") }
        function seekToMs(ms) { root.record("seek " + Math.round(ms)) }
        function seekByMs(ms) { root.record("skip " + ms) }
        function retryPart() { root.record("retry") }
        function startSleepTimer(minutes) { root.record("sleep " + minutes); sleepMinutes = minutes }
    }
    TvReaderPanel {
        id: panel
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        audio: fake
        hasAudio: root.hasAudio
        readerStyle: ({ face: "macDinh", weight: "thuong", theme: "toi", textColor: "theoNen" })
        fontSizeAction: size => { root.record("font " + size); panel.fontSize = size }
        styleAction: style => panel.readerStyle = style
        autoNextAction: on => panel.autoNext = on
        rateAction: rate => { root.record("rate " + rate); fake.rate = rate }
        voiceAction: voice => root.record("voice " + voice)
        closeAction: () => root.record("close")
    }
    TvReaderBar {
        id: bar
        anchors { left: parent.left; right: panel.left; bottom: parent.bottom }
        audio: fake
        hasAudio: root.hasAudio
        prevAction: () => root.record("prev")
        nextAction: () => root.record("next")
    }
}
)";

}  // namespace tavirelo::test
