// The log lives in platform/base/log.h (below the store and the core); this
// name stays so that code written against it still builds.
#pragma once

#include "platform/base/log.h"
