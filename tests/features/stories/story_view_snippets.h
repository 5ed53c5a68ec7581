// The audio bar over a scripted controller and the look sheet, as QML snippets for the view and
// screenshot tests. The bar's calls land in `calls`; the reader's callbacks store what they were given.
#pragma once

#include <QtCore/QByteArray>

namespace tavirelo::test {

// A scripted narration controller with the id "fake": what the bars read, and calls recorded through the
// snippet's record().
inline const QByteArray kFakeStoryAudio = R"(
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
        property real sleepLeft: 0
        property string currentLabel: ""
        property string currentVoice: ""
        property var voices: []
        function playOrPause() { root.record("play") }
        function seekToMs(ms) { root.record("seek " + Math.round(ms)) }
        function seekByMs(ms) { root.record("skip " + ms) }
        function retryPart() { root.record("retry") }
        function startSleepTimer(minutes) { root.record("sleep " + minutes) }
        function sleepLeftMs() { return sleepLeft }
    }
)";

inline const QByteArray kStoryAudioBar = QByteArray(R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property var calls: []
    property var autoNextChoices: []
    property alias fake: fake
    property alias bar: bar
    color: KxTheme.background

    function record(call) { calls = calls.concat([call]) }

)" + kFakeStoryAudio + R"(    StoryAudioBar {
        id: bar
        x: 16
        y: parent.height - height - 16
        width: parent.width - 32
        controller: fake
        autoNext: true
        autoNextAction: on => { root.autoNextChoices = root.autoNextChoices.concat([on]); bar.autoNext = on }
        voiceAction: voice => root.record("voice " + voice)
        rateAction: rate => root.record("rate " + rate)
    }
}
)");

inline const QByteArray kStoryLookSheet = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property var sizes: []
    property alias sheet: sheet
    color: KxTheme.surfaceLow
    StoryLookSheet {
        id: sheet
        anchors.fill: parent
        styleAction: style => sheet.readerStyle = style
        fontSizeAction: size => { root.sizes = root.sizes.concat([size]); sheet.fontSize = size }
    }
}
)";

inline const QByteArray kStoryPageBar = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property var pages: []
    property alias bar: bar
    color: KxTheme.background
    StoryPageBar {
        id: bar
        width: parent.width
        pageAction: page => root.pages = root.pages.concat([page])
    }
}
)";

// The part picker opened over the snippet; `answers` holds what it gave ("" when dismissed).
inline const QByteArray kStoryPartPicker = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    property var answers: []
    property var current: null
    property string firstTitle: "Quyển 1: Bến đò"
    color: KxTheme.background
    function pick() {
        const parts = [{ key: "q1", title: root.firstTitle, fromN: 1, toN: 12 },
                       { key: "q2", title: "", fromN: 13, toN: 24 }]
        StoryPieces.showStoryPartPicker(root, root.current, parts).then(part => root.answers = root.answers.concat([part ? part.key : ""]))
    }
}
)";

}  // namespace tavirelo::test
