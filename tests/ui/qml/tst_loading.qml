import QtQuick
import QtTest
import Tavirelo

TestCase {
    id: testCase
    name: "Loading"
    when: windowShown
    visible: true
    width: 400
    height: 400

    Component {
        id: bar
        KxProgressBar { width: 200 }
    }
    Component {
        id: skeleton
        KxSkeleton { width: 100; height: 20 }
    }
    Component {
        id: spinner
        KxSpinner { size: 24 }
    }
    Component {
        id: poster
        KxPosterSkeleton { width: 90 }
    }

    function cleanup() {
        KxAccessibility.reduceMotion = false
    }

    function test_progress_value_data() {
        return [
            { tag: "1.7", value: 1.7, shown: 1, spoken: "100%" },
            { tag: "-0.2", value: -0.2, shown: 0, spoken: "0%" },
            { tag: "not a number", value: NaN, shown: 0, spoken: "0%" },
            { tag: "0.125", value: 0.125, shown: 0.125, spoken: "13%" },
            { tag: "0.5", value: 0.5, shown: 0.5, spoken: "50%" },
        ]
    }
    function test_progress_value(data) {
        const item = createTemporaryObject(bar, testCase, { value: data.value })
        compare(item.spokenValue, data.spoken)
        compare(item.Accessible.name, data.spoken)
        compare(findChild(item, "kx-progress-fill").width, 200 * data.shown)
        compare(findChild(item, "kx-progress-fill").height, item.barHeight)
    }

    function test_reduced_motion_keeps_skeletons_still_and_spinners_turning() {
        KxAccessibility.reduceMotion = true
        const block = createTemporaryObject(skeleton, testCase)
        const turning = createTemporaryObject(spinner, testCase)
        const angle = turning.rotation
        wait(200)
        verify(Qt.colorEqual(block.color, KxTheme.surface))
        verify(turning.rotation !== angle)
    }

    function test_skeleton_pulses_towards_the_raised_surface() {
        const block = createTemporaryObject(skeleton, testCase)
        tryVerify(() => block.phase > 0.3, 2000)
        verify(!Qt.colorEqual(block.color, KxTheme.surface))
        KxAccessibility.reduceMotion = true
        const frozen = block.color
        wait(100)
        verify(Qt.colorEqual(block.color, frozen))
    }

    // Hidden, neither moves (the window would draw a frame on every step); shown again, both go on.
    function test_hidden_pieces_stand_still() {
        const block = createTemporaryObject(skeleton, testCase, { visible: false })
        const turning = createTemporaryObject(spinner, testCase, { visible: false })
        wait(200)
        compare(block.phase, 0)
        compare(turning.rotation, 0)
        block.visible = true
        turning.visible = true
        tryVerify(() => block.phase > 0 && turning.rotation > 0, 2000)
    }

    function test_poster_skeleton_is_a_two_by_three_block_over_a_title_bar() {
        const item = createTemporaryObject(poster, testCase)
        const block = item.children[0]
        const title = item.children[1]
        compare(block.width, 90)
        compare(block.height, 135)
        compare(block.radius, 12)
        compare(title.y, 143)
        compare(title.width, 72)
        compare(title.height, 12)
        compare(title.radius, 4)
    }
}
