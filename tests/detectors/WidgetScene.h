#pragma once
// Moved to the skin test kit.
#include "tests/support/WidgetScene.h"
