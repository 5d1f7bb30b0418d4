#pragma once

#include <QtCore/qglobal.h>

// Symbols marked with this macro form the engine's public interface for other programs.
#if defined(JOL_REPORTENGINE_LIBRARY)
#define JOL_REPORTENGINE_EXPORT Q_DECL_EXPORT
#else
#define JOL_REPORTENGINE_EXPORT Q_DECL_IMPORT
#endif
