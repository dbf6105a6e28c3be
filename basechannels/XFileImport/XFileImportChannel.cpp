/*
 * Turns an X file into engine channels. Import reads the file's bytes through the loader and
 * parses them with ReadXFile into file_. It then makes one interpolated matrix set per animation
 * set and, while createCharacters_ is on, three channels per mesh: a skinned character, its object
 * data and a reference-pose set. Every channel is created and filled before any is added to the
 * group, so a failed creation deletes what was made and leaves the group as it was. error_,
 * warnings_ and file_ describe the last Import and back the getters.
 */
#include "XFileImportChannel.h"

#include <cmath>

#include "EngineInterface.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "VltFileLoader.h"
#include "Vlt_ChannelGroup.h"
#include "XFileReader.h"

namespace {

// Key times arrive as ticks in double precision; the sets keep whole ticks.
uint32_t WholeTicks(double ticks) {
  // Written as a negated comparison so that zero, negatives and NaN all become tick 0.
  if (!(ticks > 0)) return 0;
  // Times at or beyond the 32-bit limit are clamped to the largest tick instead of overflowing the
  // cast.
  if (ticks >= 4294967295.0) return 4294967295u;
  // Rounds to the nearest whole tick, halves away from zero: 2.4 gives 2 and 2.5 gives 3.
  return static_cast<uint32_t>(std::lround(ticks));
}

D3DXMATRIX ToMatrix(const float* m) {
  D3DXMATRIX out;
  // Element i of the row-major array goes to row i / 4, column i % 4; for example m[13], the y
  // translation, lands in out.m[3][1].
  for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = m[i];
  return out;
}

}  // namespace

XFileImportChannel::XFileImportChannel() { SetChannelName("X File Import"); }
XFileImportChannel::~XFileImportChannel() = default;

void XFileImportChannel::DoDependencyInit(Vlt_List* dependencies) {
  // Declares the three channel types that Import creates through the engine.
  AddChannelGuidDepend(VCO_MATRIXINTERPOLATESET_GUID, dependencies);
  AddChannelGuidDepend(VCO_SKINNEDCHARACTER_GUID, dependencies);
  AddChannelGuidDepend(VCO_OBJECTDATA_GUID, dependencies);
}

const char* XFileImportChannel::GetWarning(int index) {
  // An out-of-range index gives nullptr. The pointer stays valid only until warnings_ changes,
  // which at the latest is the next Import.
  return index >= 0 && index < GetWarningCount() ? warnings_[index].c_str() : nullptr;
}

const char* XFileImportChannel::GetAnimationSetName(int set) {
  return set >= 0 && set < GetAnimationSetCount() ? file_.animationSets[set].name.c_str() : nullptr;
}

int XFileImportChannel::GetVertexCount(int mesh) {
  return mesh >= 0 && mesh < GetMeshCount() ? static_cast<int>(file_.meshes[mesh].VertexCount())
                                            : -1;
}

bool XFileImportChannel::Fail(const std::string& error) {
  error_ = error;
  // The message is shown only when an engine is attached. Returning false lets callers write
  // return Fail(...).
  if (engine != nullptr) engine->showErrorMessage_.ShowMessage(error_.c_str());
  return false;
}

Vlt_Channel* XFileImportChannel::Create(const GUID& type, std::vector<Vlt_Channel*>* made) {
  // Needs a non-null engine, which Import checks before calling this. Each created channel is
  // recorded in made so that a later failure can delete it.
  Vlt_Channel* channel = engine->InitChannelFromType(type, nullptr, false);
  if (channel != nullptr) made->push_back(channel);
  return channel;
}

// Every set of the file has every bone, in the file's numbering, with its parent.
void XFileImportChannel::NumberBones(Vco_DX8_MatrixInterpolateSet* target) {
  // Clearing first makes a refilled set's bones match the file exactly. Bones are added in file
  // order, the same numbering the tracks use.
  target->ClearBones();
  for (size_t b = 0; b < file_.BoneCount(); ++b) {
    const int bone = target->AddBone(file_.BoneName(b).c_str());
    // Only frames carry parents; bones taken from animation names stay without one. A root frame
    // passes -1.
    if (!file_.frames.empty()) target->SetMatrixMultNr(bone, file_.frames[b].parent);
  }
}

bool XFileImportChannel::FillAnimation(const xfile::AnimationSet& set,
                                       Vco_DX8_MatrixInterpolateSet* target) {
  NumberBones(target);
  // Combined with &=, so one rejected key does not stop the rest from being added.
  bool ok = true;
  for (size_t b = 0; b < set.tracks.size(); ++b) {
    const int bone = static_cast<int>(b);
    const xfile::Track& track = set.tracks[b];
    for (const xfile::RotationKey& k : track.rotation) {
      const D3DXQUATERNION q{k.value[0], k.value[1], k.value[2], k.value[3]};
      // The track index b is also the bone number, because NumberBones added the bones in the same
      // order.
      ok &= target->AddRotationKey(bone, WholeTicks(k.ticks), q);
    }
    for (const xfile::VectorKey& k : track.scale) {
      ok &= target->AddScaleKey(bone, WholeTicks(k.ticks), {k.value[0], k.value[1], k.value[2]});
    }
    for (const xfile::VectorKey& k : track.position) {
      ok &= target->AddPositionKey(bone, WholeTicks(k.ticks), {k.value[0], k.value[1], k.value[2]});
    }
    for (const xfile::MatrixKey& k : track.matrix) {
      // A rejected matrix key only adds a warning and leaves ok unchanged.
      if (!target->AddMatrixKey(bone, WholeTicks(k.ticks), ToMatrix(k.value))) {
        warnings_.push_back("set \"" + set.name + "\", bone \"" + file_.BoneName(b) +
                            "\": a matrix key without scale on an axis is left out");
      }
    }
  }
  target->SetLooping(set.looping);
  // Runs after every key is in place, so the set's range covers them all.
  target->UpdateStartEndFrame();
  return ok;
}

// The reference pose: one key per frame at tick 0 holding the frame's own transform.
bool XFileImportChannel::FillReferencePose(Vco_DX8_MatrixInterpolateSet* target) {
  NumberBones(target);
  // Only frames get keys; a file numbered by animation names gets bones but no reference keys.
  for (size_t b = 0; b < file_.frames.size(); ++b) {
    if (!target->AddMatrixKey(static_cast<int>(b), 0, ToMatrix(file_.frames[b].transform.m))) {
      warnings_.push_back("frame \"" + file_.frames[b].name +
                          "\": a transform without scale on an axis; the bind pose keeps it");
    }
  }
  target->SetLooping(false);
  target->UpdateStartEndFrame();
  // Rejected transforms become warnings, so this always reports success.
  return true;
}

bool XFileImportChannel::Import(const char* path, Vlt_ChannelGroup* group) {
  // Everything is reset first, so that the getters describe only this import, even when it fails.
  error_.clear();
  warnings_.clear();
  file_ = xfile::FileData{};
  if (path == nullptr || group == nullptr || engine == nullptr) {
    return Fail("X file import: no file or no group");
  }
  std::vector<uint8_t> bytes;
  {
    // The loader lives only in this block; its buffer is copied into bytes so that the loader can
    // be released before parsing.
    VltFileLoader loader(engine);
    if (!loader.LoadFile(path) || loader.GetBufferSize() < 0) {
      return Fail(std::string(path) + ": the file cannot be read");
    }
    const uint8_t* data = loader.GetBuffer();
    // A null buffer leaves bytes empty, and the reader then gets a size of 0.
    if (data != nullptr) bytes.assign(data, data + loader.GetBufferSize());
  }
  const xfile::ReadResult read = xfile::ReadXFile(bytes.data(), bytes.size(), &file_);
  if (!read.ok) {
    // A failed read may have filled part of file_; it is cleared so the getters show nothing from
    // it.
    file_ = xfile::FileData{};
    return Fail(std::string(path) + ": " + read.error);
  }
  warnings_ = read.warnings;

  // Every channel is made and filled before any goes into the group, so that a type that cannot
  // be created leaves the group as it was.
  std::vector<Vlt_Channel*> made;
  // Remembers each mesh's three channels so they can be linked once everything has been added to
  // the group.
  struct Character {
    Vco_DX8_SkinnedCharacter* character;
    Vlt_Channel* mesh;
    Vlt_Channel* pose;
  };
  std::vector<Character> characters;
  bool ok = true;
  for (const xfile::AnimationSet& set : file_.animationSets) {
    auto* target =
        static_cast<Vco_DX8_MatrixInterpolateSet*>(Create(VCO_MATRIXINTERPOLATESET_GUID, &made));
    if (target == nullptr) {
      ok = false;
      break;
    }
    target->SetChannelName(set.name.c_str());
    // The result is not checked: rejected keys do not stop the import.
    FillAnimation(set, target);
  }
  // The loop stops at the first failure, and only when characters are wanted does it run at all.
  for (size_t m = 0; ok && createCharacters_ && m < file_.meshes.size(); ++m) {
    const xfile::Mesh& source = file_.meshes[m];
    auto* character =
        static_cast<Vco_DX8_SkinnedCharacter*>(Create(VCO_SKINNEDCHARACTER_GUID, &made));
    auto* mesh = static_cast<Vco_DX8_ObjectDataChannel*>(Create(VCO_OBJECTDATA_GUID, &made));
    auto* pose =
        static_cast<Vco_DX8_MatrixInterpolateSet*>(Create(VCO_MATRIXINTERPOLATESET_GUID, &made));
    if (character == nullptr || mesh == nullptr || pose == nullptr) {
      ok = false;
      break;
    }
    // An unnamed mesh uses its index: mesh 2 gives Mesh 2, Mesh 2 Object Data and Mesh 2 Reference
    // Pose.
    const std::string name = source.name.empty() ? "Mesh " + std::to_string(m) : source.name;
    character->SetChannelName(name.c_str());
    mesh->SetChannelName((name + " Object Data").c_str());
    pose->SetChannelName((name + " Reference Pose").c_str());

    std::vector<int> parents;
    std::vector<const char*> names;
    std::vector<D3DXMATRIX> binds;
    // Every character receives the whole frame hierarchy, not just the frames its skin uses. The
    // name pointers point into file_'s strings and are passed on immediately below.
    for (const xfile::Frame& frame : file_.frames) {
      parents.push_back(frame.parent);
      names.push_back(frame.name.c_str());
      binds.push_back(ToMatrix(frame.transform.m));
    }
    character->SetBones(static_cast<int>(parents.size()), parents.data(), names.data(),
                        binds.data());
    // The reader has checked every index, so the mesh and its skin are taken whole.
    mesh->SetMesh(source.positions.data(), static_cast<uint32_t>(source.VertexCount()),
                  source.triangles.data(), static_cast<uint32_t>(source.triangles.size() / 3));
    if (!source.normals.empty()) mesh->SetNormals(source.normals.data());
    if (!source.texCoords.empty()) mesh->SetTexCoords(source.texCoords.data());
    for (const xfile::SkinWeights& skin : source.skin) {
      if (!mesh->AddSkinBone(skin.frame, ToMatrix(skin.offset.m), skin.vertices.data(),
                             skin.weights.data(), static_cast<uint32_t>(skin.vertices.size()))) {
        // skin.frame indexes file_.frames directly, relying on the reader's check.
        warnings_.push_back(name + ": skin weights of bone \"" + file_.frames[skin.frame].name +
                            "\" that are not numbers are left out");
      }
    }
    mesh->SetMeshBone(source.frame);
    // Only the first material's diffuse colour reaches the object data.
    if (!source.materials.empty()) mesh->SetDiffuse(source.materials[0].diffuse);
    FillReferencePose(pose);
    characters.push_back({character, mesh, pose});
  }
  if (!ok) {
    // Nothing has been added to the group yet, so deleting what was made undoes the whole import.
    for (Vlt_Channel* channel : made) delete channel;
    file_ = xfile::FileData{};
    return Fail(std::string(path) + ": the animation channels cannot be created");
  }
  // All channels go into the group before any character is linked to its children.
  for (Vlt_Channel* channel : made) group->AddChannel(channel);
  for (const Character& c : characters) {
    c.character->SetChild(c.mesh, -1, -1);
    c.character->SetChild(c.pose, -1, -1);
  }
  for (const std::string& warning : warnings_) {
    // Each warning, from the reader and from filling, is shown prefixed with the file's path, and
    // only after a successful import.
    engine->showUserWarningMessage_.ShowMessage((std::string(path) + ": " + warning).c_str());
  }
  return true;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new XFileImportChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "X File Import", VCO_XFILEIMPORT_GUID, VCO_XFILEIMPORT_GUID, 0);
}
