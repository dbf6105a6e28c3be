// The file dialog plug-in's channel: asks the user for a file to open through the platform's
// file picker. Hosts create it by type and call its one operation.
#pragma once

#include "Vexilon.h"

class FileDialogChannel : public Vco_FileDialogChannel {
 public:
  FileDialogChannel();
  ~FileDialogChannel() override;

  void ChooseFile(const char* filter, const char* extension, char* path) override;
};
