// The outside file dialog channel that asks the user for a file to open; the engine creates it by
// type when a host starts without a project. The operations before ChooseFile only keep its
// place in the table. The base versions do nothing. The order of the virtual operations
// continues Vlt_Channel's and is part of the binary interface.
#pragma once

#include "Vlt_Channel.h"

class VEXILON_API Vco_FileDialogChannel : public Vlt_Channel {
 public:
  Vco_FileDialogChannel();
  ~Vco_FileDialogChannel() override;

  virtual void Reserved15();  // 15
  virtual void Reserved16();  // 16
  virtual void Reserved17();  // 17
  virtual void Reserved18();  // 18
  virtual void Reserved19();  // 19
  virtual void Reserved20();  // 20
  virtual void Reserved21();  // 21
  virtual void Reserved22();  // 22
  virtual void Reserved23();  // 23
  virtual void Reserved24();  // 24
  virtual void Reserved25();  // 25
  virtual void Reserved26();  // 26
  virtual void Reserved27();  // 27
  virtual void Reserved28();  // 28
  virtual void Reserved29();  // 29
  virtual void Reserved30();  // 30
  virtual void Reserved31();  // 31
  // Fills path (260 characters with the terminator) with the chosen file, or leaves it empty
  // when nothing is chosen. filter describes the files ("Lumenar file (*.lmr)"), extension is
  // theirs without the dot.
  virtual void ChooseFile(const char* filter, const char* extension, char* path);  // 32
};
