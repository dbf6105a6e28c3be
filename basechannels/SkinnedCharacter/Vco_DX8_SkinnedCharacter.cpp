/*
 * Deforms a mesh by a bone hierarchy. The channel owns a list of bones, each with a parent and a
 * bind transform. On each update it reads per-bone matrices from its matrix interpolate set child
 * and the skin from its object data child. Update first composes world matrices from root to leaf,
 * then combines each skin bone's offset matrix with its bone's world matrix, and blends those per
 * vertex into skinned positions and normals, copying the mesh's triangles alongside. The getters
 * answer the results of the last Update, or the bind pose after SetBones. SaveChannel and
 * LoadChannel store the bones as SCBN/SCBF pairs and rebuild them through SetBones.
 */
#include "Vco_DX8_SkinnedCharacter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AnimationRecordFormat.h"
#include "RecordBytes.h"
#include "Vco_DX8_MatrixInterpolateSet.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "VltFileBlocks.h"
#include "VltFileLoader.h"
#include "VltFileSaver.h"
#include "VltGuid.h"

namespace {

// A parent of -1 marks a root; SetBones keeps only parents with a smaller index.
struct Bone {
  int32_t parent = -1;
  std::string name;
  D3DXMATRIX bind = D3DXMatrixIdentityValue();
};

// a * b with row vectors: a's transform first.
inline void Multiply(D3DXMATRIX* out, const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMatrixMultiply(out, &a, &b);
}

// True when the channel's own type is type, or, with orBase, when its base type is; a null child
// answers false.
bool IsType(Vlt_Channel* channel, const GUID& type, bool orBase) {
  if (channel == nullptr) return false;
  const ChannelType t = channel->GetChannelType();
  return VltGuidEqual(t.typeGuid, type) || (orBase && VltGuidEqual(t.baseGuid, type));
}

}  // namespace

// world has one matrix per bone and skinMatrices one per skin bone; positions and normals hold
// three floats per vertex, and triangles three indices per triangle.
struct SkinnedCharacterContent {
  std::vector<Bone> bones;
  std::vector<D3DXMATRIX> world;
  std::vector<D3DXMATRIX> skinMatrices;
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<uint32_t> triangles;

  void ComposeBind();
};

// World matrices of the bind pose: what the character shows before its first update.
void SkinnedCharacterContent::ComposeBind() {
  // Relies on parents preceding children, so world[parent] is final when bone i is reached: with
  // bone 1 under root 0, world[0] = bind0 and then world[1] = bind1 * world[0].
  world.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].parent < 0) {
      world[i] = bones[i].bind;
    } else {
      Multiply(&world[i], bones[i].bind, world[bones[i].parent]);
    }
  }
}

Vco_DX8_SkinnedCharacter::Vco_DX8_SkinnedCharacter() : data_(new SkinnedCharacterContent) {
  SetChannelName("Skinned Character");
  // Link 0 takes object data and link 1 a matrix interpolate set, the same indices Update reads
  // through GetChild.
  SetChildCreationCount(2);
  ChildCreation mesh;
  mesh.requestLink = 0;
  mesh.acceptedType.typeGuid = VCO_OBJECTDATA_GUID;
  std::snprintf(mesh.linkName, sizeof(mesh.linkName), "%s", "Object Data");
  SetChildCreateType(mesh, 0);
  ChildCreation motion;
  motion.requestLink = 1;
  motion.acceptedType.typeGuid = VCO_MATRIXINTERPOLATESET_GUID;
  std::snprintf(motion.linkName, sizeof(motion.linkName), "%s", "Matrix Interpolate Set");
  SetChildCreateType(motion, 1);
}

Vco_DX8_SkinnedCharacter::~Vco_DX8_SkinnedCharacter() { delete data_; }

void Vco_DX8_SkinnedCharacter::CallChannel() {
  if (!CheckRenderCount()) return;
  Update();
}

void Vco_DX8_SkinnedCharacter::DoDependencyInit(Vlt_List* dependencies) {
  AddChannelGuidDepend(VCO_OBJECTDATA_GUID, dependencies);
  AddChannelGuidDepend(VCO_MATRIXINTERPOLATESET_GUID, dependencies);
}

void Vco_DX8_SkinnedCharacter::SetBones(int count, const int* parents, const char* const* names,
                                        const D3DXMATRIX* bindTransforms) {
  SkinnedCharacterContent& d = *data_;
  // A count of zero or less leaves no bones; otherwise parents, names and bindTransforms must each
  // hold count entries. With parents {-1, 0, 3}, bone 2 names a later bone and becomes a root.
  d.bones.assign(count > 0 ? count : 0, Bone{});
  for (int i = 0; i < count; ++i) {
    // A parent must come before its child, so that one pass in order composes the hierarchy.
    d.bones[i].parent = parents[i] >= 0 && parents[i] < i ? parents[i] : -1;
    // A null name is stored as empty text.
    d.bones[i].name = names[i] != nullptr ? names[i] : "";
    d.bones[i].bind = bindTransforms[i];
  }
  // Until the first Update, the getters show this bind pose.
  d.ComposeBind();
}

bool Vco_DX8_SkinnedCharacter::Update() {
  Vlt_Channel* meshChild = GetChild(0);
  Vlt_Channel* motionChild = GetChild(1);
  // The mesh child must be object data exactly, while the motion child may be a type whose base is
  // the set. If either check fails, the results of the previous update stay.
  if (!IsType(meshChild, VCO_OBJECTDATA_GUID, false) ||
      !IsType(motionChild, VCO_MATRIXINTERPOLATESET_GUID, true)) {
    return false;
  }
  auto* mesh = static_cast<Vco_DX8_ObjectDataChannel*>(meshChild);
  auto* motion = static_cast<Vco_DX8_MatrixInterpolateSet*>(motionChild);
  motion->CallChannel();

  // Bones: each one's matrix from the set, relative to its parent unless the set answers them
  // already combined; bones the set has no keys for keep their bind transform.
  SkinnedCharacterContent& d = *data_;
  const int count = static_cast<int>(d.bones.size());
  const int setCount = motion->GetMatrixCount();
  const bool local = motion->GetUseLocalChild();
  d.world.resize(count);
  for (int i = 0; i < count; ++i) {
    const Bone& bone = d.bones[i];
    // Bones past the set's matrix count, or whose matrix the set reports as invalid, fall back to
    // their bind transform.
    const bool keyed = i < setCount && motion->IsValidMatrix(i);
    const D3DXMATRIX own = keyed ? motion->GetMatrix(i) : bone.bind;
    // A root, or a keyed bone when the set answers combined matrices, takes its matrix as is;
    // every other bone composes onto its parent. This includes an unkeyed bone even when the set
    // is not local.
    if (bone.parent < 0 || (keyed && !local)) {
      d.world[i] = own;
    } else {
      Multiply(&d.world[i], own, d.world[bone.parent]);
    }
  }

  // Skin: each vertex is the weighted sum of its position through every influencing bone's
  // offset and world matrices; vertices without influences follow the mesh bone.
  const int skinCount = mesh->GetSkinBoneCount();
  d.skinMatrices.resize(skinCount);
  for (int s = 0; s < skinCount; ++s) {
    const int bone = mesh->GetSkinBone(s);
    const D3DXMATRIX offset = mesh->GetSkinOffset(s);
    // A skin bone outside the character's bones keeps its offset matrix alone.
    if (bone >= 0 && bone < count) {
      Multiply(&d.skinMatrices[s], offset, d.world[bone]);
    } else {
      d.skinMatrices[s] = offset;
    }
  }
  const int meshBone = mesh->GetMeshBone();
  // Vertices with no influences follow the mesh bone's world matrix, or stay as the mesh has them
  // when there is no valid mesh bone.
  const D3DXMATRIX rigid =
      meshBone >= 0 && meshBone < count ? d.world[meshBone] : D3DXMatrixIdentityValue();
  const uint32_t vertices = mesh->GetVertexCount();
  const float* positions = mesh->GetPositions();
  const float* normals = mesh->GetNormals();
  // starts holds one more entry than there are vertices; vertex v's influences are the indices
  // from starts[v] up to starts[v + 1], used for both skins and weights.
  const uint32_t* starts = mesh->GetInfluenceStarts();
  const uint32_t* skins = mesh->GetInfluenceSkins();
  const float* weights = mesh->GetInfluenceWeights();
  d.positions.resize(size_t{vertices} * 3);
  // When the mesh has no normals this stays empty, and GetSkinnedNormals answers null.
  d.normals.resize(normals != nullptr ? size_t{vertices} * 3 : 0);
  for (uint32_t v = 0; v < vertices; ++v) {
    const float* p = positions + v * 3;
    float blended[16];
    const float* m;
    if (starts[v] == starts[v + 1]) {
      m = &rigid.m[0][0];
    } else if (starts[v + 1] - starts[v] == 1) {
      m = &d.skinMatrices[skins[starts[v]]].m[0][0];
    } else {
      // Blending the matrices first costs 16 multiply-adds per influence instead of 12 for the
      // position and 9 for the normal, and gives both at once.
      for (int k = 0; k < 16; ++k) blended[k] = 0.0f;
      // Weights are summed as stored, not renormalized: two influences of 0.5 each give the
      // average of their two matrices.
      for (uint32_t i = starts[v]; i < starts[v + 1]; ++i) {
        const float* s = &d.skinMatrices[skins[i]].m[0][0];
        const float w = weights[i];
        for (int k = 0; k < 16; ++k) blended[k] += w * s[k];
      }
      m = blended;
    }
    float* out = &d.positions[v * 3];
    // Row vector times matrix: the first three rows are m[0..2], m[4..6] and m[8..10], and
    // m[12..14] is the translation, added for positions only.
    out[0] = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
    out[1] = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
    out[2] = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    if (normals != nullptr) {
      const float* n = normals + v * 3;
      float* o = &d.normals[v * 3];
      // Normals use only the upper 3 x 3 part, so translation does not move them.
      o[0] = n[0] * m[0] + n[1] * m[4] + n[2] * m[8];
      o[1] = n[0] * m[1] + n[1] * m[5] + n[2] * m[9];
      o[2] = n[0] * m[2] + n[1] * m[6] + n[2] * m[10];
      const float length = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
      // A zero-length result, e.g. from weights summing to zero, is left as zero instead of being
      // divided by zero.
      if (length > 0.0f) {
        for (int k = 0; k < 3; ++k) o[k] /= length;
      }
    }
  }
  // Triangles are copied on every update, so the getters do not rely on the mesh child's storage.
  d.triangles.assign(mesh->GetTriangles(), mesh->GetTriangles() + mesh->GetTriangleCount() * 3);
  return true;
}

int Vco_DX8_SkinnedCharacter::GetBoneCount() { return static_cast<int>(data_->bones.size()); }
// Out-of-range bones answer -1 here, null for the name and identity for the bind transform.
int Vco_DX8_SkinnedCharacter::GetBoneParent(int bone) {
  return bone >= 0 && bone < GetBoneCount() ? data_->bones[bone].parent : -1;
}
const char* Vco_DX8_SkinnedCharacter::GetBoneName(int bone) {
  return bone >= 0 && bone < GetBoneCount() ? data_->bones[bone].name.c_str() : nullptr;
}
D3DXMATRIX Vco_DX8_SkinnedCharacter::GetBindTransform(int bone) {
  return bone >= 0 && bone < GetBoneCount() ? data_->bones[bone].bind : D3DXMatrixIdentityValue();
}
// This pointer may move when the bone count changes.
const D3DXMATRIX* Vco_DX8_SkinnedCharacter::GetBoneWorldMatrices() { return data_->world.data(); }
uint32_t Vco_DX8_SkinnedCharacter::GetVertexCount() {
  return static_cast<uint32_t>(data_->positions.size() / 3);
}
const float* Vco_DX8_SkinnedCharacter::GetSkinnedPositions() { return data_->positions.data(); }
const float* Vco_DX8_SkinnedCharacter::GetSkinnedNormals() {
  return data_->normals.empty() ? nullptr : data_->normals.data();
}
uint32_t Vco_DX8_SkinnedCharacter::GetTriangleCount() {
  return static_cast<uint32_t>(data_->triangles.size() / 3);
}
const uint32_t* Vco_DX8_SkinnedCharacter::GetTriangles() { return data_->triangles.data(); }

bool Vco_DX8_SkinnedCharacter::GetBoundingBox(D3DXVECTOR3* minimum, D3DXVECTOR3* maximum) {
  std::vector<float> bonePoints;
  const std::vector<float>* points = &data_->positions;
  // Before any skinned positions exist, the box spans the bones' world origins, taken from the
  // translation row m[3][0..2] of each matrix.
  if (points->empty()) {
    for (const D3DXMATRIX& m : data_->world) {
      bonePoints.insert(bonePoints.end(), {m.m[3][0], m.m[3][1], m.m[3][2]});
    }
    points = &bonePoints;
  }
  // With no vertices and no bones there is no box.
  if (points->empty()) return false;
  float lo[3] = {(*points)[0], (*points)[1], (*points)[2]};
  float hi[3] = {lo[0], lo[1], lo[2]};
  for (size_t i = 0; i < points->size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], (*points)[i + k]);
      hi[k] = std::fmax(hi[k], (*points)[i + k]);
    }
  }
  *minimum = D3DXVECTOR3{lo[0], lo[1], lo[2]};
  *maximum = D3DXVECTOR3{hi[0], hi[1], hi[2]};
  return true;
}

// The record (its layout is in AnimationRecordFormat.h): per bone its name, then its parent and
// bind transform.
bool Vco_DX8_SkinnedCharacter::SaveChannel(VltFileSaver* saver) {
  // The base channel's data comes first, and LoadChannel reads it back in the same order.
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  for (const Bone& bone : data_->bones) {
    out.Text(animrecord::kCharacterBoneName.tag, bone.name.c_str());
    animrecord::FieldBytes b;
    b.I32(bone.parent);
    // Row by row: i = 5 stores m[1][1] and i = 15 stores m[3][3], the same mapping LoadChannel
    // reads with.
    for (int i = 0; i < 16; ++i) b.Float(bone.bind.m[i / 4][i % 4]);
    out.Block(animrecord::kCharacterBone.tag, b.data(), b.size());
  }
  return true;
}

bool Vco_DX8_SkinnedCharacter::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  std::vector<int> parents;
  std::vector<std::string> names;
  std::vector<D3DXMATRIX> binds;
  vcodec::FileBlockReader in(loader);
  // Pairs are read while the next tag is a bone name; the first other tag ends the list.
  while (in.Has(animrecord::kCharacterBoneName.tag)) {
    std::string name;
    std::vector<uint8_t> data;
    // A name not followed by a 68-byte bone block fails the whole load and leaves the current
    // bones unchanged.
    if (!in.ReadText(&name) || !in.Has(animrecord::kCharacterBone.tag) || !in.ReadData(&data) ||
        data.size() != animrecord::kCharacterBoneSize) {
      return false;
    }
    names.push_back(std::move(name));
    // The size was checked above, so the cursor never runs short here.
    animrecord::FieldCursor r(data);
    parents.push_back(r.I32());
    D3DXMATRIX bind;
    for (int i = 0; i < 16; ++i) bind.m[i / 4][i % 4] = r.Float();
    binds.push_back(bind);
  }
  if (in.Failed()) return false;
  std::vector<const char*> namePointers;
  // Pointers are taken only once names is complete, so they stay valid through SetBones, which
  // copies the text.
  for (const std::string& name : names) namePointers.push_back(name.c_str());
  // SetBones checks the parents again, so a stored parent at or after its own bone loads as a
  // root.
  SetBones(static_cast<int>(parents.size()), parents.data(), namePointers.data(), binds.data());
  return true;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_DX8_SkinnedCharacter(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Skinned Character", VCO_SKINNEDCHARACTER_GUID,
                           VCO_SKINNEDCHARACTER_GUID, 0);
}
