// The import channel's implementation: the reader's plain data become channels.
#pragma once

#include <string>
#include <vector>

#include "Vco_XFileImportChannel.h"
#include "XFileData.h"

// Declared forward because this header uses it only through pointers.
class Vco_DX8_MatrixInterpolateSet;

// Stores the outcome of the last Import, which is what every getter reports.
class XFileImportChannel : public Vco_XFileImportChannel {
 public:
  XFileImportChannel();
  ~XFileImportChannel() override;

  void DoDependencyInit(Vlt_List* dependencies) override;

  // Empty after a successful Import.
  const char* GetLastError() override { return error_.c_str(); }
  int GetWarningCount() override { return static_cast<int>(warnings_.size()); }
  const char* GetWarning(int index) override;
  // Read by the next Import: with false, only animation sets are made.
  void SetCreateCharacters(bool create) override { createCharacters_ = create; }
  bool GetCreateCharacters() override { return createCharacters_; }
  int GetFrameCount() override { return static_cast<int>(file_.frames.size()); }
  int GetMeshCount() override { return static_cast<int>(file_.meshes.size()); }
  // These counts come from the last import's data and are all 0 after a failed one.
  int GetAnimationSetCount() override { return static_cast<int>(file_.animationSets.size()); }
  const char* GetAnimationSetName(int set) override;
  // The rate as the file stated it, narrowed to float.
  float GetTicksPerSecond() override { return static_cast<float>(file_.ticksPerSecond); }
  int GetVertexCount(int mesh) override;
  bool Import(const char* path, Vlt_ChannelGroup* group) override;

 private:
  bool Fail(const std::string& error);
  Vlt_Channel* Create(const GUID& type, std::vector<Vlt_Channel*>* made);
  bool FillAnimation(const xfile::AnimationSet& set, Vco_DX8_MatrixInterpolateSet* target);
  bool FillReferencePose(Vco_DX8_MatrixInterpolateSet* target);
  void NumberBones(Vco_DX8_MatrixInterpolateSet* target);

  // Cleared whenever an import fails, so it holds either a full successful read or nothing.
  xfile::FileData file_;
  std::string error_;
  std::vector<std::string> warnings_;
  // On by default, so each mesh gets a character unless a caller turns this off.
  bool createCharacters_ = true;
};
