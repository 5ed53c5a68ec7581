import QtQuick
import QtQuick.Window

// Loaded, never made, while the application module loads: the engine imports Qt Quick on its loading
// thread, idle then, so that the first view does not wait for that import.
QtObject {}
