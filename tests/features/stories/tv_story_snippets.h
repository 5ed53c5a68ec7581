// The TV story pieces and the TV reader's panel and audio bar over the scripted controller, as QML snippets.
// The controller's calls land in `calls`; the reader's callbacks update the values the panel shows.
#pragma once

#include "story_view_snippets.h"

#include <QtCore/QByteArray>

namespace tavirelo::test {

// Holds the QML sources that the TV story tests load, one for the header and chips and one for the
// reader's panel and bar. The tests reach into them by object name and by properties of the root,
// so a name changed here breaks them at run time and not when they are built. Actions report back
// through the root, as a count in `taps` or as text in `calls`.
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

// Joins the scripted controller's source into the root, where the panel and the bar share it as
// `fake`. Font size, style, auto-next and rate are written back by their callbacks, so repeated
// keys step on; a voice choice is only recorded and the current voice stays. record() assigns a
// new array because adding to the old one in place would send no change signal.
inline const QByteArray kTvReaderPanelBar = QByteArray(R"(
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
    Component.onCompleted: {
        fake.currentLabel = "Bắc nam"
        fake.currentVoice = "bac-nam"
        fake.voices = [{ voice: "bac-nam", label: "Bắc nam" }, { voice: "bac-nu", label: "Bắc nữ" }]
    }

)" + kFakeStoryAudio + R"(    TvReaderPanel {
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
)");

}  // namespace tavirelo::test
