// How a list reports that it cannot grow. Lists sit below the engine and cannot show anything
// themselves: the engine host installs the function that does (through the engine's message-box
// sink). Until one is installed lists report nothing, so that they work before any engine does.
#pragma once

#include "foundation/InternalHeader.h"

namespace vlt {

using ListReportFn = void (*)(const char* text, const char* detail);

void SetListReport(ListReportFn report);

}  // namespace vlt
