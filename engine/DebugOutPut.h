// The process-wide message sink interface and the engine's sink, which writes "error.log".
#pragma once

#include <atomic>

#include "VltExport.h"

class DebugMessage;
class EngineInterface;

class VEXILON_API DebugOutPut {
 public:
  DebugOutPut();
  virtual ~DebugOutPut();
  virtual void ShowDebugMessage(DebugMessage* message);
  virtual void SetUseDebug(bool useDebug);

 protected:
  // A worker thread's close switches reports off and on while other threads report.
  std::atomic<bool> useDebug_;
};

// Writes "error.log" when the registry value "WriteErrorLog" allows it, and echoes messages to
// standard error as they happen, as far as VEXILON_LOG_LEVEL asks: "none" (or unset) nothing,
// "error" errors and user errors, "warning" also user warnings, "info" also user information,
// "debug" every message.
class VEXILON_API ErrorLogOutPut : public DebugOutPut {
 public:
  explicit ErrorLogOutPut(EngineInterface* engine);
  void ShowDebugMessage(DebugMessage* message) override;

 private:
  bool writeErrorLog_;
  EngineInterface* engine_;
  int consoleLevel_;  // 0 none, 1 error, 2 warning, 3 info, 4 debug
};

// The current sink; null while none is installed.
VEXILON_API extern DebugOutPut* debugOutPut;
