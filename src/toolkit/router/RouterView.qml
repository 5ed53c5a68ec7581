import QtQuick
import QtQuick.Controls

// Shows a Router's page stack: the pages of shell routes in a stack of their own inside one `shell` view,
// the other pages above it on the root stack. Pages are the module's views by name, created with the
// route's properties. The shell view is given `location` (the top shell page's location) and `content`
// (the stack of shell pages) to place.
Item {
    id: root

    required property var router
    property Component shell: null

    readonly property alias rootStack: rootStack
    readonly property alias shellStack: shellStack

    property var rootKeys: []
    property var shellKeys: []
    property Item shellItem: null
    readonly property string shellKey: "shell"

    function pageUrl(screen) {
        return "qrc:/qt/qml/Tavirelo/" + screen + ".qml"
    }

    // Brings `stack` to the entries wanted (each {key, make()}): pops back to the longest common start,
    // then pushes the rest, animating only the last change.
    function syncStack(stack, current, wanted) {
        let common = 0
        while (common < current.length && common < wanted.length && current[common] === wanted[common].key)
            ++common
        if (common === current.length && common === wanted.length)
            return current
        const grows = wanted.length > current.length && common === current.length
        if (common === 0) {
            stack.clear(StackView.Immediate)
        } else if (common < current.length) {
            stack.pop(stack.get(common - 1), wanted.length === common ? StackView.PopTransition : StackView.Immediate)
        }
        for (let i = common; i < wanted.length; ++i) {
            const last = i === wanted.length - 1
            const entry = wanted[i].make()
            stack.push(entry.item, entry.properties,
                       last && grows && current.length > 0 ? StackView.PushTransition : StackView.Immediate)
        }
        return wanted.map(w => w.key)
    }

    function sync() {
        if (!router)
            return
        const pages = router.pageList()
        const shellPages = pages.filter(p => p.inShell)
        const fullPages = pages.filter(p => !p.inShell)

        shellKeys = syncStack(shellStack, shellKeys, shellPages.map(p => ({
            key: p.key,
            make: () => ({ item: pageUrl(p.screen), properties: p.properties })
        })))
        const shellLocation = shellPages.length > 0 ? shellPages[shellPages.length - 1].location : ""

        const wanted = fullPages.map(p => ({
            key: p.key,
            make: () => ({ item: pageUrl(p.screen), properties: p.properties })
        }))
        if (shellPages.length > 0 && root.shell) {
            wanted.unshift({
                key: root.shellKey,
                make: () => ({ item: root.shell, properties: { location: shellLocation, content: shellStack } })
            })
        }
        rootKeys = syncStack(rootStack, rootKeys, wanted)
        shellItem = rootKeys.length > 0 && rootKeys[0] === root.shellKey ? rootStack.get(0) : null
        if (shellItem)
            shellItem.location = shellLocation
    }

    Connections {
        target: root.router
        function onPagesChanged() { root.sync() }
    }

    Component.onCompleted: sync()
    onRouterChanged: sync()

    StackView {
        id: rootStack
        anchors.fill: parent
    }

    // Placed by the shell view; stands alone when no shell view is given.
    StackView {
        id: shellStack
        parent: root.shell ? null : root
        anchors.fill: parent
    }
}
