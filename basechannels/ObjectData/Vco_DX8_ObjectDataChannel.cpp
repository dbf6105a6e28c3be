/*
 * Holds a mesh for other channels to read: flat xyz positions, optional normals and texture
 * coordinates, triangle indices, a mesh bone, a diffuse colour and skin bones that weight
 * vertices. The skin is kept per bone, and GetInfluence* flatten it lazily into per-vertex lists
 * that are rebuilt after any skin or mesh change. Saving writes fixed blocks in order. Loading
 * checks every count and index against the vertices, builds a fresh content and replaces the old
 * one only when the whole record is valid.
 */
#include "Vco_DX8_ObjectDataChannel.h"

#include <cmath>
#include <vector>

#include "AnimationRecordFormat.h"
#include "RecordBytes.h"
#include "VltFileBlocks.h"
#include "VltFileLoader.h"
#include "VltFileSaver.h"

using animrecord::FieldBytes;
using animrecord::FieldCursor;
using Writer = vcodec::FileBlockWriter<VltFileSaver>;

namespace {

// vertices and weights are parallel, one weight per listed vertex.
struct SkinBone {
  int32_t bone = -1;
  D3DXMATRIX offset = D3DXMatrixIdentityValue();
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
};

}  // namespace

// positions hold 3 floats per vertex; normals hold 3 per vertex or none; texCoords hold 2 per
// vertex or none; triangles hold 3 vertex indices each.
struct ObjectDataContent {
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> texCoords;
  std::vector<uint32_t> triangles;
  int32_t meshBone = -1;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  std::vector<SkinBone> skin;
  // Influences per vertex, rebuilt from the skin when it changed.
  bool influencesValid = false;
  // starts has vertex count + 1 offsets; the influences of vertex v are entries starts[v] to
  // starts[v+1] of skins (skin bone numbers) and weights.
  std::vector<uint32_t> starts;
  std::vector<uint32_t> skins;
  std::vector<float> weights;

  // Three floats per vertex.
  uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size() / 3); }
  void BuildInfluences();
};

// Weights are normalised per vertex, so that a vertex keeps its size when the file's weights do
// not add up to one (or a bone of its skin was left out); zero weights are dropped.
void ObjectDataContent::BuildInfluences() {
  const uint32_t n = VertexCount();
  starts.assign(n + 1, 0);
  for (const SkinBone& bone : skin) {
    for (size_t i = 0; i < bone.vertices.size(); ++i) {
      // Counting into slot v + 1 means the running sum below leaves starts[v] at the first entry
      // of v. Zero weights are skipped both here and in the fill, so the counts agree.
      if (bone.weights[i] != 0.0f) ++starts[bone.vertices[i] + 1];
    }
  }
  // Example: counts [0, 2, 1] become [0, 2, 3], so vertex 0 has entries 0–1 and vertex 1 has entry
  // 2.
  for (uint32_t v = 0; v < n; ++v) starts[v + 1] += starts[v];
  skins.assign(starts[n], 0);
  weights.assign(starts[n], 0.0f);
  // The next free entry of each vertex, starting at its offset.
  std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
  for (size_t s = 0; s < skin.size(); ++s) {
    const SkinBone& bone = skin[s];
    for (size_t i = 0; i < bone.vertices.size(); ++i) {
      if (bone.weights[i] == 0.0f) continue;
      const uint32_t slot = fill[bone.vertices[i]]++;
      skins[slot] = static_cast<uint32_t>(s);
      weights[slot] = bone.weights[i];
    }
  }
  for (uint32_t v = 0; v < n; ++v) {
    float total = 0.0f;
    for (uint32_t i = starts[v]; i < starts[v + 1]; ++i) total += weights[i];
    // A vertex whose weights add up to 0 or less is left as it is; for example weights 1 and 3
    // become 0.25 and 0.75.
    if (total > 0.0f) {
      for (uint32_t i = starts[v]; i < starts[v + 1]; ++i) weights[i] /= total;
    }
  }
  influencesValid = true;
}

Vco_DX8_ObjectDataChannel::Vco_DX8_ObjectDataChannel() : data_(new ObjectDataContent) {
  SetChannelName("Object Data");
}

Vco_DX8_ObjectDataChannel::~Vco_DX8_ObjectDataChannel() { delete data_; }

bool Vco_DX8_ObjectDataChannel::SetMesh(const float* positions, uint32_t vertexCount,
                                        const uint32_t* triangles, uint32_t triangleCount) {
  // Every index is checked before anything changes, so a rejected mesh leaves the old one; the
  // 64-bit count keeps count × 3 from overflowing.
  for (uint64_t i = 0; i < uint64_t{triangleCount} * 3; ++i) {
    if (triangles[i] >= vertexCount) return false;
  }
  ObjectDataContent& d = *data_;
  d.positions.assign(positions, positions + uint64_t{vertexCount} * 3);
  d.triangles.assign(triangles, triangles + uint64_t{triangleCount} * 3);
  // Normals, texture coordinates and skin refer to the old vertices, so they are dropped.
  d.normals.clear();
  d.texCoords.clear();
  d.skin.clear();
  d.influencesValid = false;
  return true;
}

void Vco_DX8_ObjectDataChannel::SetNormals(const float* normals) {
  if (normals == nullptr) {
    data_->normals.clear();
  } else {
    // Reads 3 floats per vertex of the current mesh, so SetMesh must come first.
    data_->normals.assign(normals, normals + data_->positions.size());
  }
}

void Vco_DX8_ObjectDataChannel::SetTexCoords(const float* texCoords) {
  if (texCoords == nullptr) {
    data_->texCoords.clear();
  } else {
    // Reads 2 floats per vertex of the current mesh.
    data_->texCoords.assign(texCoords, texCoords + data_->VertexCount() * 2);
  }
}

bool Vco_DX8_ObjectDataChannel::AddSkinBone(int bone, const D3DXMATRIX& offset,
                                            const uint32_t* vertices, const float* weights,
                                            uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    // One bad entry rejects the whole skin bone. The bone number itself is stored unchecked.
    if (vertices[i] >= data_->VertexCount() || !std::isfinite(weights[i])) return false;
  }
  SkinBone skin;
  skin.bone = bone;
  skin.offset = offset;
  skin.vertices.assign(vertices, vertices + count);
  skin.weights.assign(weights, weights + count);
  data_->skin.push_back(std::move(skin));
  data_->influencesValid = false;
  return true;
}

void Vco_DX8_ObjectDataChannel::SetMeshBone(int bone) { data_->meshBone = bone; }
void Vco_DX8_ObjectDataChannel::SetDiffuse(const float* rgba) {
  // Reads exactly four floats: red, green, blue, alpha.
  for (int i = 0; i < 4; ++i) data_->diffuse[i] = rgba[i];
}

uint32_t Vco_DX8_ObjectDataChannel::GetVertexCount() { return data_->VertexCount(); }
const float* Vco_DX8_ObjectDataChannel::GetPositions() { return data_->positions.data(); }
const float* Vco_DX8_ObjectDataChannel::GetNormals() {
  // Null means the mesh has no normals; the same holds for texture coordinates below.
  return data_->normals.empty() ? nullptr : data_->normals.data();
}
const float* Vco_DX8_ObjectDataChannel::GetTexCoords() {
  return data_->texCoords.empty() ? nullptr : data_->texCoords.data();
}
uint32_t Vco_DX8_ObjectDataChannel::GetTriangleCount() {
  return static_cast<uint32_t>(data_->triangles.size() / 3);
}
const uint32_t* Vco_DX8_ObjectDataChannel::GetTriangles() { return data_->triangles.data(); }
int Vco_DX8_ObjectDataChannel::GetMeshBone() { return data_->meshBone; }
const float* Vco_DX8_ObjectDataChannel::GetDiffuse() { return data_->diffuse; }
int Vco_DX8_ObjectDataChannel::GetSkinBoneCount() { return static_cast<int>(data_->skin.size()); }
int Vco_DX8_ObjectDataChannel::GetSkinBone(int skin) {
  return skin >= 0 && skin < GetSkinBoneCount() ? data_->skin[skin].bone : -1;
}
D3DXMATRIX Vco_DX8_ObjectDataChannel::GetSkinOffset(int skin) {
  return skin >= 0 && skin < GetSkinBoneCount() ? data_->skin[skin].offset
                                                : D3DXMatrixIdentityValue();
}

const uint32_t* Vco_DX8_ObjectDataChannel::GetInfluenceStarts() {
  // Rebuilt only after a change; assign may reallocate, so earlier pointers may not outlive a
  // rebuild.
  if (!data_->influencesValid) data_->BuildInfluences();
  return data_->starts.data();
}
const uint32_t* Vco_DX8_ObjectDataChannel::GetInfluenceSkins() {
  if (!data_->influencesValid) data_->BuildInfluences();
  return data_->skins.data();
}
const float* Vco_DX8_ObjectDataChannel::GetInfluenceWeights() {
  if (!data_->influencesValid) data_->BuildInfluences();
  return data_->weights.data();
}

namespace {

void SaveFloats(Writer& out, const char* tag, const std::vector<float>& values) {
  FieldBytes b;
  // One block holding every float in order.
  for (float v : values) b.Float(v);
  out.Block(tag, b.data(), b.size());
}

// The next block of the layout, as whole entries; false when it is missing, cut short or not a
// whole number of entries.
bool LoadFloats(vcodec::FileBlockReader& in, const animrecord::BlockLayout& layout,
                size_t entryBytes, std::vector<float>* values) {
  std::vector<uint8_t> data;
  // The tag is checked before the read, so a missing block fails here rather than reading the
  // wrong one.
  if (!in.Has(layout.tag) || !in.ReadData(&data) || data.size() % entryBytes != 0) return false;
  FieldCursor r(data);
  // One float per 4 bytes; entryBytes only checks that whole entries arrived.
  values->resize(data.size() / 4);
  for (float& v : *values) v = r.Float();
  // A cursor that ran short marks the load as failed.
  return !r.failed();
}

}  // namespace

// The record (its layout is in AnimationRecordFormat.h): the mesh header, the vertices, normals,
// texture coordinates and triangles, then every skin bone with its weights.
bool Vco_DX8_ObjectDataChannel::SaveChannel(VltFileSaver* saver) {
  // Block order is the order LoadChannel expects: mesh header, positions, normals, texture
  // coordinates, triangles, then a skin bone and weights pair for each bone.
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  const ObjectDataContent& d = *data_;
  Writer out(saver);
  FieldBytes mesh;
  mesh.I32(d.meshBone);
  for (float c : d.diffuse) mesh.Float(c);
  out.Block(animrecord::kMesh.tag, mesh.data(), mesh.size());
  SaveFloats(out, animrecord::kPositions.tag, d.positions);
  SaveFloats(out, animrecord::kNormals.tag, d.normals);
  SaveFloats(out, animrecord::kTexCoords.tag, d.texCoords);
  FieldBytes triangles;
  for (uint32_t index : d.triangles) triangles.U32(index);
  out.Block(animrecord::kTriangles.tag, triangles.data(), triangles.size());
  for (const SkinBone& bone : d.skin) {
    FieldBytes head;
    head.I32(bone.bone);
    // The offset is written row by row: i / 4 is the row and i % 4 the column.
    for (int i = 0; i < 16; ++i) head.Float(bone.offset.m[i / 4][i % 4]);
    out.Block(animrecord::kSkinBone.tag, head.data(), head.size());
    FieldBytes weights;
    for (size_t i = 0; i < bone.vertices.size(); ++i) {
      // Each entry is a vertex index followed by its weight.
      weights.U32(bone.vertices[i]).Float(bone.weights[i]);
    }
    out.Block(animrecord::kSkinWeights.tag, weights.data(), weights.size());
  }
  return true;
}

bool Vco_DX8_ObjectDataChannel::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  // Read into a fresh content, so that a damaged record leaves the channel as it was.
  ObjectDataContent d;
  vcodec::FileBlockReader in(loader);
  std::vector<uint8_t> data;
  // The header must have exactly the mesh size: the bone number, then four colour floats.
  if (!in.Has(animrecord::kMesh.tag) || !in.ReadData(&data) ||
      data.size() != animrecord::kMeshSize) {
    return false;
  }
  FieldCursor head(data);
  d.meshBone = head.I32();
  for (float& c : d.diffuse) c = head.Float();
  if (!LoadFloats(in, animrecord::kPositions, animrecord::kPointSize, &d.positions) ||
      !LoadFloats(in, animrecord::kNormals, animrecord::kPointSize, &d.normals) ||
      !LoadFloats(in, animrecord::kTexCoords, animrecord::kTexCoordSize, &d.texCoords)) {
    return false;
  }
  const uint32_t vertices = d.VertexCount();
  // Normals and texture coordinates follow the vertices, or are absent.
  if ((!d.normals.empty() && d.normals.size() != d.positions.size()) ||
      (!d.texCoords.empty() && d.texCoords.size() != size_t{vertices} * 2)) {
    return false;
  }
  if (!in.Has(animrecord::kTriangles.tag) || !in.ReadData(&data) ||
      data.size() % animrecord::kTriangleSize != 0) {
    return false;
  }
  FieldCursor triangles(data);
  d.triangles.resize(data.size() / 4);
  for (uint32_t& index : d.triangles) {
    index = triangles.U32();
    // Each triangle index must name an existing vertex.
    if (index >= vertices) return false;
  }
  // Skin bones repeat as head and weights pairs until the next block is not a skin bone.
  while (in.Has(animrecord::kSkinBone.tag)) {
    if (!in.ReadData(&data) || data.size() != animrecord::kSkinBoneSize) return false;
    FieldCursor r(data);
    SkinBone bone;
    bone.bone = r.I32();
    for (int i = 0; i < 16; ++i) bone.offset.m[i / 4][i % 4] = r.Float();
    if (!in.Has(animrecord::kSkinWeights.tag) || !in.ReadData(&data) ||
        data.size() % animrecord::kSkinWeightSize != 0) {
      return false;
    }
    FieldCursor weights(data);
    for (size_t i = 0; i < data.size() / animrecord::kSkinWeightSize; ++i) {
      const uint32_t vertex = weights.U32();
      const float weight = weights.Float();
      if (vertex >= vertices || !std::isfinite(weight)) return false;
      bone.vertices.push_back(vertex);
      bone.weights.push_back(weight);
    }
    d.skin.push_back(std::move(bone));
  }
  // A failure anywhere in the reader rejects the record. The fresh content's influences are not
  // yet valid, so the first GetInfluence* call after the move rebuilds them.
  if (in.Failed()) return false;
  *data_ = std::move(d);
  return true;
}

// The plug-in's factory for this channel.
VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_DX8_ObjectDataChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Object Data", VCO_OBJECTDATA_GUID, VCO_OBJECTDATA_GUID, 0);
}
