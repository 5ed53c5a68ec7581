import QtQuick
import Tavirelo

// The send icon of the comment box: a paper plane drawn as one closed path.
KxIcon {
    svg: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" '
         + 'stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg"><path d="M21 3 3 10.4l7.1 3.5L13.6 21z"/></svg>'
    size: 20
}
