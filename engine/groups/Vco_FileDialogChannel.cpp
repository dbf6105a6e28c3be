/*
 * These are empty stubs of a file-dialog channel. No stub does anything, and ChooseFile never
 * picks a file. ChooseFile ignores its first two arguments and only clears the caller's path
 * buffer. A caller therefore always reads back an empty string, as if no file had been chosen.
 */
#include "Vco_FileDialogChannel.h"

Vco_FileDialogChannel::Vco_FileDialogChannel() = default;
Vco_FileDialogChannel::~Vco_FileDialogChannel() = default;

void Vco_FileDialogChannel::Reserved15() {}
void Vco_FileDialogChannel::Reserved16() {}
void Vco_FileDialogChannel::Reserved17() {}
void Vco_FileDialogChannel::Reserved18() {}
void Vco_FileDialogChannel::Reserved19() {}
void Vco_FileDialogChannel::Reserved20() {}
void Vco_FileDialogChannel::Reserved21() {}
void Vco_FileDialogChannel::Reserved22() {}
void Vco_FileDialogChannel::Reserved23() {}
void Vco_FileDialogChannel::Reserved24() {}
void Vco_FileDialogChannel::Reserved25() {}
void Vco_FileDialogChannel::Reserved26() {}
void Vco_FileDialogChannel::Reserved27() {}
void Vco_FileDialogChannel::Reserved28() {}
void Vco_FileDialogChannel::Reserved29() {}
void Vco_FileDialogChannel::Reserved30() {}
void Vco_FileDialogChannel::Reserved31() {}

void Vco_FileDialogChannel::ChooseFile(const char*, const char*, char* path) {
  // Only the first byte is written, so any buffer of at least one byte is enough.
  if (path != nullptr) path[0] = '\0';
}
