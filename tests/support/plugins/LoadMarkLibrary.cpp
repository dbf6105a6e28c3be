// A support library that notes in the test log when it is loaded: its constructor runs as soon
// as anything loads it, which checking for its presence must never do.
#include "TestLog.h"

namespace {

struct LoadMark {
  LoadMark() { testplugins::AppendLog("LoadMark loaded"); }
};

const LoadMark mark;

}  // namespace
