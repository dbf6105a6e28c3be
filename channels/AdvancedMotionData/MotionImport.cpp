/*
 * Brings motions and reference skeletons in from X files. An outside import channel fills a
 * temporary group, the first fitting channel is found in it, and that channel is copied into new
 * channels made through the owner's engine by saving it to memory and loading it back. The
 * temporary import channel and group are destroyed when the call returns, so only the copies reach
 * the caller. File times are read alongside, so a motion can later tell whether its file changed.
 */
#include "MotionImport.h"

#include <memory>

#include "MotionDataParts.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "Vco_XFileImportChannel.h"
#include "VltFileLoader.h"
#include "VltFileSaver.h"
#include "VltText.h"
#include "Vlt_ChannelGroup.h"
#include "Vlt_String.h"
#include "platform/Platform.h"

namespace motionimport {

namespace {

// The import channel and the group it filled, for one call.
class ImportedFile {
 public:
  // With no import channel or no path, imported_ stays false and Find returns null; group_ exists
  // only when an import was attempted.
  ImportedFile(EngineInterface* engine, const char* path) {
    importer_.reset(motiondata::CreateChannel(engine, VCO_XFILEIMPORT_GUID));
    if (importer_ == nullptr || path == nullptr) return;
    group_ = std::make_unique<Vlt_ChannelGroup>(engine);
    imported_ = static_cast<Vco_XFileImportChannel*>(importer_.get())->Import(path, group_.get());
  }

  // The first channel in index order that passes the test; null when the import failed.
  template <class Test>
  Vlt_Channel* Find(Test test) {
    if (!imported_) return nullptr;
    const int count = group_->GetChannelCount();
    for (int i = 0; i < count; ++i) {
      Vlt_Channel* channel = group_->GetChannel(i);
      if (channel != nullptr && test(channel)) return channel;
    }
    return nullptr;
  }

 private:
  // Destroyed in reverse order: the group with the channels imported into it, then the import
  // channel.
  std::unique_ptr<Vlt_Channel> importer_;
  std::unique_ptr<Vlt_ChannelGroup> group_;
  bool imported_ = false;
};

// Matches channels by base type only, so a channel whose own type is the interpolate set but whose
// base type differs does not match.
bool IsMotion(Vlt_Channel* channel) {
  return motiondata::HasBaseType(channel, VCO_MATRIXINTERPOLATESET_GUID);
}

}  // namespace

bool ReadFileTime(const char* path, uint32_t* low, uint32_t* high) {
  *low = 0;
  *high = 0;
  vplat::FileHandle file = vplat::openFileForReading(path);
  if (file == nullptr) return false;
  // The file has to be opened to query its time, and it is closed before the query's result is
  // checked. The 64-bit time is split into 32-bit words, so 0x0000000100000002 gives high 1 and
  // low 2.
  uint64_t time = 0;
  const bool read = vplat::openFileLastWriteTime(file, time);
  vplat::closeFile(file);
  if (!read) return false;
  *low = static_cast<uint32_t>(time & 0xFFFFFFFFu);
  *high = static_cast<uint32_t>(time >> 32);
  return true;
}

bool CopyByMemory(EngineInterface* engine, Vlt_Channel* source, Vlt_Channel* target) {
  if (source == nullptr || target == nullptr) return false;
  VltFileSaver saver(engine);
  saver.OpenMemory();
  // Success is judged by the target's load alone, and the memory buffer stays open until that load
  // has read it.
  source->SaveChannel(&saver);
  VltFileLoader loader(engine);
  loader.SetBuffer(saver.GetBuffer(), saver.GetBufferSize(), false);
  Vlt_ChannelGroup context(engine);
  const bool loaded = target->LoadChannel(&loader, &context);
  saver.CloseMemory();
  return loaded;
}

Vco_DX8_MatrixInterpolateSet* ImportMotionKeys(Vlt_Channel* owner, const char* path) {
  EngineInterface* engine = owner->engine;
  ImportedFile file(engine, path);
  Vlt_Channel* source = file.Find(IsMotion);
  if (source == nullptr) return nullptr;
  std::unique_ptr<Vlt_Channel> set(
      motiondata::CreateChannel(engine, VCO_MATRIXINTERPOLATESET_GUID));
  // If the copy fails, the unique_ptr frees the new set; on success, ownership passes to the
  // caller.
  if (set == nullptr || !CopyByMemory(engine, source, set.get())) return nullptr;
  return static_cast<Vco_DX8_MatrixInterpolateSet*>(set.release());
}

Vco_AdvancedMotionData::FileMotionSet* ImportMotion(Vlt_Channel* owner, const char* path) {
  Vco_DX8_MatrixInterpolateSet* set = ImportMotionKeys(owner, path);
  if (set == nullptr) return nullptr;
  // The name is the path's last component, from a path buffer of the usual size.
  char name[260];
  vlt::CopyText(name, sizeof(name), path);
  Vlt_String().MakeFULLName(name);
  uint32_t low = 0;
  uint32_t high = 0;
  // A time that cannot be read is stored as zeros.
  ReadFileTime(path, &low, &high);
  auto* motion = new Vco_AdvancedMotionData::FileMotionSet(owner, set);
  motion->SetMotionName(name);
  motion->SetSourceFile(path, low, high);
  return motion;
}

Vco_AdvancedMotionData::ReferenceSet* ImportReference(Vlt_Channel* owner, const char* path) {
  EngineInterface* engine = owner->engine;
  ImportedFile file(engine, path);
  Vlt_Channel* source = file.Find(
      [](Vlt_Channel* channel) { return motiondata::HasType(channel, VCO_SKINNEDCHARACTER_GUID); });
  if (source == nullptr) return nullptr;
  // Child 1 is taken as the interpolate set and child 0 as the mesh. Either may be null, which
  // makes its copy fail.
  Vlt_Channel* sourceSet = source->GetChild(1);
  Vlt_Channel* sourceMesh = source->GetChild(0);
  std::unique_ptr<Vlt_Channel> character(
      motiondata::CreateChannel(engine, VCO_SKINNEDCHARACTER_GUID));
  std::unique_ptr<Vlt_Channel> set(
      motiondata::CreateChannel(engine, VCO_MATRIXINTERPOLATESET_GUID));
  std::unique_ptr<Vlt_Channel> mesh(motiondata::CreateChannel(engine, VCO_OBJECTDATA_GUID));
  if (character == nullptr || set == nullptr || mesh == nullptr) return nullptr;
  // A character without both children is not a skeleton to match motions against.
  if (!CopyByMemory(engine, sourceSet, set.get()) ||
      !CopyByMemory(engine, sourceMesh, mesh.get()) ||
      !CopyByMemory(engine, source, character.get())) {
    return nullptr;
  }
  // The copied children are attached only after all three copies have succeeded, so on any failure
  // the unique_ptrs free all three new channels.
  character->SetChild(mesh.release(), -1, -1);
  character->SetChild(set.release(), -1, -1);
  return new Vco_AdvancedMotionData::ReferenceSet(
      owner, static_cast<Vco_DX8_SkinnedCharacter*>(character.release()));
}

}  // namespace motionimport
