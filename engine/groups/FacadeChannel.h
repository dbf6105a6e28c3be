// The channel behind a file facade (VltFileLoader, VltFileSaver), created by type.
#pragma once

#include "foundation/InternalHeader.h"

#include "VltExport.h"

class EngineInterface;
class Vlt_Channel;

namespace vgroups {

// Null when the engine or the plug-in is missing; that is then reported once, and afterwards
// every operation of the facade quietly answers its default.
Vlt_Channel* CreateFacadeChannel(EngineInterface* engine, const GUID& type,
                                 const char* failureText);

}  // namespace vgroups
