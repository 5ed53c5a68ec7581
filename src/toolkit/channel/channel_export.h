#pragma once

#include <QtCore/QtGlobal>

// The channel library is shared by the host program and the application module, which loads later.
#if defined(TAVIRELO_CHANNEL_BUILDING)
#  define TAVIRELO_CHANNEL_EXPORT Q_DECL_EXPORT
#else
#  define TAVIRELO_CHANNEL_EXPORT Q_DECL_IMPORT
#endif
