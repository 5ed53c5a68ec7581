import QtQuick
import QtTest
import Tavirelo

TestCase {
    name: "Theme"
    when: windowShown
    width: 400
    height: 200

    function test_palette_tokens_data() {
        return [
            { tag: "background", value: "#ff0a0f0c" }, { tag: "surfaceLow", value: "#ff0e1510" },
            { tag: "surface", value: "#ff141c17" }, { tag: "surfaceHigh", value: "#ff1e2a22" },
            { tag: "border", value: "#ff2a3a2f" }, { tag: "borderSoft", value: "#ff223027" },
            { tag: "borderStrong", value: "#ff3a4b3f" }, { tag: "textPrimary", value: "#fff4f2ed" },
            { tag: "textSoft", value: "#ffc8d0ca" }, { tag: "textMuted", value: "#ffa4aea7" },
            { tag: "textFaint", value: "#ff7f8a82" }, { tag: "textSynopsis", value: "#ffb8c1ba" },
            { tag: "gold", value: "#ffe9c04f" }, { tag: "goldHover", value: "#fff6da86" },
            { tag: "textOnGold", value: "#ff1a1405" }, { tag: "goldContainer", value: "#ff1d1b0d" },
            { tag: "goldFill", value: "#ff2a2611" }, { tag: "goldToneFill", value: "#ff2a2410" },
            { tag: "goldBorder", value: "#ff6b5a1e" }, { tag: "goldPale", value: "#ffd2c48e" },
            { tag: "green", value: "#ff6bd34e" }, { tag: "greenFill", value: "#ff11261a" },
            { tag: "greenBorder", value: "#ff2e6b35" }, { tag: "greenText", value: "#ffa9e59a" },
            { tag: "orange", value: "#ffffa53a" }, { tag: "error", value: "#ffff8a65" },
            { tag: "errorFill", value: "#ff2a1512" }, { tag: "errorBorder", value: "#ff7a3326" },
            { tag: "errorText", value: "#fff2b5a3" }, { tag: "scrimSheet", value: "#b8050806" },
            { tag: "scrimDialog", value: "#bf050806" }, { tag: "scrimTv", value: "#c7050806" },
        ]
    }
    function test_palette_tokens(data) {
        verify(Qt.colorEqual(KxTheme[data.tag], data.value), data.tag + " is " + KxTheme[data.tag])
    }

    function test_scheme_roles() {
        const s = KxTheme.scheme
        verify(Qt.colorEqual(s.primary, "#ffe9c04f") && Qt.colorEqual(s.textOnPrimary, "#ff1a1405"))
        verify(Qt.colorEqual(s.textOnSecondary, "#ff0a0f0c") && Qt.colorEqual(s.textOnSurfaceVariant, "#ffa4aea7"))
        verify(Qt.colorEqual(s.surfaceContainerHighest, "#ff2a3a2f") && Qt.colorEqual(s.inversePrimary, "#ff1a1405"))
        verify(Qt.colorEqual(KxTheme.focusOverlay, "#2ee9c04f") && Qt.colorEqual(KxTheme.selection, "#59e9c04f"))
        verify(Qt.colorEqual(KxTheme.hoverOverlay, "#0ff4f2ed") && Qt.colorEqual(KxTheme.splashOverlay, "#14f4f2ed"))
    }

    function test_disabled_wins_over_hovered_in_every_rule() {
        const disabledHovered = { disabled: true, hovered: true, focused: false }
        verify(Qt.colorEqual(KxTheme.filledButtonBackground(disabledHovered), "#ff2a3a2f"))
        verify(Qt.colorEqual(KxTheme.filledButtonForeground(disabledHovered), "#ff7f8a82"))
        verify(Qt.colorEqual(KxTheme.textButtonForeground(disabledHovered), "#ff7f8a82"))
        verify(Qt.colorEqual(KxTheme.elevatedButtonBackground(disabledHovered), "#ff1e2a22"))
        verify(Qt.colorEqual(KxTheme.inputBorder({ disabled: true, focused: true, error: true }), "#ff223027"))
        verify(Qt.colorEqual(KxTheme.filledButtonBackground({ hovered: true }), "#fff6da86"))
        verify(Qt.colorEqual(KxTheme.textButtonForeground({ hovered: true }), "#fff6da86"))
    }

    function test_focused_buttons_draw_a_gold_side() {
        compare(KxTheme.buttonSide({ focused: true }).width, 3)
        verify(Qt.colorEqual(KxTheme.buttonSide({ focused: true }).color, "#ffe9c04f"))
        compare(KxTheme.buttonSide({ focused: false }).width, 0)
        compare(KxTheme.outlinedButtonSide({ focused: false }).width, 1)
        verify(Qt.colorEqual(KxTheme.outlinedButtonSide({ focused: false }).color, "#ff2a3a2f"))
        compare(KxTheme.outlinedButtonSide({ focused: true }).width, 3)
    }

    function test_input_error_border_brightens_with_focus() {
        verify(Qt.colorEqual(KxTheme.inputBorder({ error: true }), "#ff7a3326"))
        verify(Qt.colorEqual(KxTheme.inputBorder({ error: true, focused: true }), "#ffff8a65"))
        verify(Qt.colorEqual(KxTheme.inputBorder({ focused: true }), "#ffe9c04f"))
        verify(Qt.colorEqual(KxTheme.inputBorder({}), "#ff2a3a2f"))
    }

    function test_dragged_scrollbar_thumb_without_hover_is_strong() {
        verify(Qt.colorEqual(KxTheme.scrollbarThumb({ dragged: true, hovered: false }), "#ff3a4b3f"))
        verify(Qt.colorEqual(KxTheme.scrollbarThumb({}), "#ff2a3a2f"))
    }

    function test_text_styles_data() {
        return [
            { tag: "heroTitleTv", weight: 800, size: 44, color: "#fff4f2ed", height: 1.1 },
            { tag: "heroTitleDesktop", weight: 800, size: 34, color: "#fff4f2ed", height: 1.1 },
            { tag: "heroTitle", weight: 800, size: 22, color: "#fff4f2ed", height: 1.15 },
            { tag: "dialogTitleTv", weight: 800, size: 28, color: "#fff4f2ed", height: 0 },
            { tag: "dialogTitleDesktop", weight: 800, size: 22, color: "#fff4f2ed", height: 0 },
            { tag: "pageHeading", weight: 800, size: 24, color: "#fff4f2ed", height: 0 },
            { tag: "pageTitle", weight: 700, size: 20, color: "#fff4f2ed", height: 0 },
            { tag: "sectionTitle", weight: 700, size: 17, color: "#fff4f2ed", height: 0 },
            { tag: "itemTitle", weight: 600, size: 14, color: "#fff4f2ed", height: 0 },
            { tag: "itemMeta", weight: 400, size: 12, color: "#ffa4aea7", height: 0 },
            { tag: "body", weight: 400, size: 14, color: "#ffa4aea7", height: 1.5 },
            { tag: "synopsis", weight: 400, size: 14, color: "#ffb8c1ba", height: 1.55 },
            { tag: "button", weight: 700, size: 15, color: "#fff4f2ed", height: 0 },
            { tag: "buttonSmall", weight: 600, size: 13, color: "#fff4f2ed", height: 0 },
            { tag: "link", weight: 600, size: 13, color: "#ffe9c04f", height: 0 },
            { tag: "navLabel", weight: 500, size: 11, color: "#ffa4aea7", height: 0 },
            { tag: "input", weight: 400, size: 15, color: "#fff4f2ed", height: 0 },
            { tag: "inputLabel", weight: 600, size: 13, color: "#ffc8d0ca", height: 0 },
            { tag: "inputHint", weight: 400, size: 15, color: "#ff7f8a82", height: 0 },
            { tag: "inputHelper", weight: 400, size: 12, color: "#ff7f8a82", height: 0 },
            { tag: "inputError", weight: 400, size: 13, color: "#ffff8a65", height: 0 },
        ]
    }
    function test_text_styles(data) {
        const style = KxTextStyles[data.tag]
        compare(style.weight, data.weight)
        compare(style.size, data.size)
        verify(Qt.colorEqual(style.color, data.color))
        fuzzyCompare(style.lineHeight, data.height, 1e-9)
        compare(style.font.family, "BeVietnamPro")
        compare(style.font.pixelSize, data.size)
        compare(style.font.weight, data.weight)
    }

    function test_body_role_is_main_colour_while_body_style_stays_muted() {
        verify(Qt.colorEqual(KxTheme.textTheme.bodyMedium.color, "#fff4f2ed"))
        compare(KxTheme.textTheme.bodyMedium.size, 14)
        fuzzyCompare(KxTheme.textTheme.bodyMedium.lineHeight, 1.5, 1e-9)
        verify(Qt.colorEqual(KxTextStyles.body.color, "#ffa4aea7"))
        compare(KxTheme.textTheme.labelLarge, KxTextStyles.button)
    }

    Component {
        id: styledText
        KxText {}
    }

    function test_styled_text_uses_the_loaded_family_and_line_height() {
        const text = createTemporaryObject(styledText, this, { text: "Xin chào", textStyle: KxTextStyles.body })
        compare(text.fontInfo.family, "Be Vietnam Pro")
        compare(text.fontInfo.pixelSize, 14)
        compare(text.textFormat, Text.PlainText)
        compare(text.lineHeightMode, Text.FixedHeight)
        fuzzyCompare(text.lineHeight, 21, 1e-9)
        text.textStyle = KxTextStyles.itemTitle
        compare(text.lineHeightMode, Text.ProportionalHeight)
        compare(text.fontInfo.weight, 600)
    }
}
