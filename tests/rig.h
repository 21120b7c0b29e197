// Moved to tests/support/rig.h; kept while branches that include this path are merged.
#pragma once

#include "tests/support/rig.h"
