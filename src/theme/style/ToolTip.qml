import Tavirelo

// The standard tooltip is the kit's.
KxToolTip {}
