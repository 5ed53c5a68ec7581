import QtQuick
import Tavirelo

// A rounded outline (radius 12) drawn half a pixel inside its bounds as 1-pixel dashes that follow the
// corners. Painted again only when its size or colour changes.
Canvas {
    id: root

    property color color: KxTheme.border
    property real dash: 4
    property real gap: 3
    property real radius: 12

    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = root.color
        ctx.lineWidth = 1
        ctx.setLineDash([root.dash, root.gap])
        const inset = 0.5
        const w = width - 2 * inset
        const h = height - 2 * inset
        const r = Math.min(root.radius, w / 2, h / 2)
        ctx.beginPath()
        ctx.moveTo(inset + r, inset)
        ctx.lineTo(inset + w - r, inset)
        ctx.arcTo(inset + w, inset, inset + w, inset + r, r)
        ctx.lineTo(inset + w, inset + h - r)
        ctx.arcTo(inset + w, inset + h, inset + w - r, inset + h, r)
        ctx.lineTo(inset + r, inset + h)
        ctx.arcTo(inset, inset + h, inset, inset + h - r, r)
        ctx.lineTo(inset, inset + r)
        ctx.arcTo(inset, inset, inset + r, inset, r)
        ctx.closePath()
        ctx.stroke()
    }
}
