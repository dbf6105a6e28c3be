// A foundation source that reaches up into the host.
#include "host/High.h"
