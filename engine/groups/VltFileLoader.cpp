/*
 * Wraps a file-loader channel made through CreateFacadeChannel from the engine and
 * VLT_FILELOADER_GUID, and forwards each call to it. The wrapper owns that channel and deletes it
 * with itself. If creation gave no channel, each call does nothing or returns false, 0 or nullptr,
 * so a failed creation looks like an empty or failed load. Callers make the loader, then LoadFile
 * or SetBuffer, and then read tags.
 */
#include "VltFileLoader.h"

#include "BaseChannelTypes.h"
#include "DllInterface.h"
#include "EngineInterface.h"
#include "Vco_FileLoaderChannel.h"
#include "groups/FacadeChannel.h"

// The engine-less form takes globalEngine.
VltFileLoader::VltFileLoader() : loader_(nullptr), engine_(globalEngine) {
  Create("File loader class not found");
}

VltFileLoader::VltFileLoader(EngineInterface* engine) : loader_(nullptr), engine_(engine) {
  Create("VltFileLoader::VltFileLoader: File loader class not found");
}

VltFileLoader::~VltFileLoader() { delete loader_; }

// The failure text is handed to CreateFacadeChannel. Only the two constructors call this.
void VltFileLoader::Create(const char* failureText) {
  loader_ = static_cast<Vco_FileLoaderChannel*>(
      vgroups::CreateFacadeChannel(engine_, VLT_FILELOADER_GUID, failureText));
}

bool VltFileLoader::LoadFile(const char* fileName) {
  return loader_ != nullptr && loader_->LoadFile(fileName);
}

void VltFileLoader::SetBlockSize(uint32_t size) {
  if (loader_ != nullptr) loader_->SetBlockSize(size);
}

// With copy set, the loader keeps its own bytes; GroupProtection needs that because its buffer
// dies on return. Without copy, the caller must keep the bytes alive, as
// LoadChannelGroupFromBuffer requires.
void VltFileLoader::SetBuffer(const void* buffer, uint32_t size, bool copy) {
  if (loader_ != nullptr) loader_->SetBuffer(buffer, size, copy);
}

void* VltFileLoader::GetTagData() { return loader_ != nullptr ? loader_->GetTagData() : nullptr; }

bool VltFileLoader::CopyTagDataToPointer(void* destination) {
  return loader_ != nullptr && loader_->CopyTagDataToPointer(destination);
}

// With consume false, the tag is only tested. The group reader uses this to check for the wrapped
// forms before reading blocks.
bool VltFileLoader::CheckHeader(const char* tag, bool consume) {
  return loader_ != nullptr && loader_->CheckHeader(tag, consume);
}

bool VltFileLoader::GotoTag(const char* tag, int mode) {
  return loader_ != nullptr && loader_->GotoTag(tag, mode);
}

bool VltFileLoader::GetInfoIfTag(const char* tag) {
  return loader_ != nullptr && loader_->GetInfoIfTag(tag);
}

uint32_t VltFileLoader::GetSizeDataBlock(bool advance) {
  return loader_ != nullptr ? loader_->GetSizeDataBlock(advance) : 0;
}

void VltFileLoader::ResetPosition() {
  if (loader_ != nullptr) loader_->ResetPosition();
}

uint8_t* VltFileLoader::GetBuffer() { return loader_ != nullptr ? loader_->GetBuffer() : nullptr; }

// The group reader takes this size as the limit for stored slot indices.
int VltFileLoader::GetBufferSize() { return loader_ != nullptr ? loader_->GetBufferSize() : 0; }

void VltFileLoader::AddBufferPos(uint32_t count) {
  if (loader_ != nullptr) loader_->AddBufferPos(count);
}

bool VltFileLoader::GetIfEndOfFile() { return loader_ != nullptr && loader_->GetIfEndOfFile(); }

bool VltFileLoader::SkipCurrentTag() { return loader_ != nullptr && loader_->SkipCurrentTag(); }

void VltFileLoader::SetURL(const char* url) {
  if (loader_ != nullptr) loader_->SetURL(url);
}

bool VltFileLoader::CheckULRCache(const char* url) {
  return loader_ != nullptr && loader_->CheckULRCache(url);
}

const char* VltFileLoader::GetChacheFileNameFromURL(const char* url) {
  return loader_ != nullptr ? loader_->GetChacheFileNameFromURL(url) : nullptr;
}

void VltFileLoader::SaveURLToCache(const char* url) {
  if (loader_ != nullptr) loader_->SaveURLToCache(url);
}

void VltFileLoader::SetBufferChar(uint32_t index, uint8_t value) {
  if (loader_ != nullptr) loader_->SetBufferChar(index, value);
}

void VltFileLoader::StopLoading() {
  if (loader_ != nullptr) loader_->StopLoading();
}

int VltFileLoader::GetCRC() { return loader_ != nullptr ? loader_->GetCRC() : 0; }

// The group reader treats bit 1 of these attributes as read-only.
uint32_t VltFileLoader::GetAttributes() {
  return loader_ != nullptr ? loader_->GetAttributes() : 0;
}

void VltFileLoader::RunThreaded(uint32_t* state) {
  if (loader_ != nullptr) loader_->RunThreaded(state);
}
