/*
 * Exports a fixed number that the Dependent plug-in logs as proof that it could resolve this
 * library.
 */
#include "TestSupport.h"

int TestSupportValue() { return 4242; }
