// Included first by every header in the engine's subsystem folders. Those headers describe the
// engine's inside: they may change with any build and are no part of the plug-in SDK, so they
// refuse to compile anywhere but in the engine core and in the tests that look inside it.
#pragma once

#ifndef VEXILON_ENGINE_INTERNALS
#error "This header is internal to the engine core; a plug-in or host includes Vexilon.h"
#endif
