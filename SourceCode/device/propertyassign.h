#pragma once

// assignProperty lives in the foundation; this header only forwards to it.
#include "core/propertyassign.h"
