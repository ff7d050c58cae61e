#pragma once

// The program's icon is drawn in the shared widgets, where the About box
// reaches it too.
#include "ui/widgets/appicon.h"
