/*
 * Wraps a file-saver channel made through CreateFacadeChannel from the engine and
 * VLT_FILESAVER_GUID, and forwards each call to it. If no channel was made, each call writes
 * nothing and reports 0, false or nullptr. A file is written in three steps: OpenSaveFile, then
 * tags, block sizes and data, then CloseSaveFile.
 */
#include "VltFileSaver.h"

#include "BaseChannelTypes.h"
#include "DllInterface.h"
#include "EngineInterface.h"
#include "Vco_FileSaverChannel.h"
#include "groups/FacadeChannel.h"

VltFileSaver::VltFileSaver() : saver_(nullptr), engine_(globalEngine) {
  Create("File loader class not found");
}

VltFileSaver::VltFileSaver(EngineInterface* engine) : saver_(nullptr), engine_(engine) {
  Create("VltFileSaver::VltFileSaver: File loader class not found");
}

// The saver owns the channel it created and deletes it here.
VltFileSaver::~VltFileSaver() { delete saver_; }

void VltFileSaver::Create(const char* failureText) {
  saver_ = static_cast<Vco_FileSaverChannel*>(
      vgroups::CreateFacadeChannel(engine_, VLT_FILESAVER_GUID, failureText));
}

void VltFileSaver::OpenMemory() {
  if (saver_ != nullptr) saver_->OpenMemory();
}

void VltFileSaver::CloseMemory() {
  if (saver_ != nullptr) saver_->CloseMemory();
}

uint8_t* VltFileSaver::GetBuffer() { return saver_ != nullptr ? saver_->GetBuffer() : nullptr; }

uint32_t VltFileSaver::GetBufferSize() { return saver_ != nullptr ? saver_->GetBufferSize() : 0; }

// The group save stops and reports an error when this returns false.
bool VltFileSaver::OpenSaveFile(const char* fileName, bool flag) {
  return saver_ != nullptr && saver_->OpenSaveFile(fileName, flag);
}

int VltFileSaver::SaveTag(const char* tag) { return saver_ != nullptr ? saver_->SaveTag(tag) : 0; }

int VltFileSaver::SaveBlockSize(uint32_t size) {
  return saver_ != nullptr ? saver_->SaveBlockSize(size) : 0;
}

int VltFileSaver::SaveDataToFile(const void* data, uint32_t count) {
  return saver_ != nullptr ? saver_->SaveDataToFile(data, count) : 0;
}

// SaveChannelGroup counts a false result here as a failed save, even if every block was written.
bool VltFileSaver::CloseSaveFile() { return saver_ != nullptr && saver_->CloseSaveFile(); }

const char* VltFileSaver::GetSaveingFileName() {
  return saver_ != nullptr ? saver_->GetSaveingFileName() : nullptr;
}
