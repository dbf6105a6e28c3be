// The object data channel: the mesh of a skinned character (child 0 of the character), with
// its vertices, triangles and skin. The skin is a list of bones, each with its offset matrix
// (mesh space to the bone's space in the bind pose) and the vertices it moves with their
// weights. The class is exported from its plug-in, so that the skinned character can read the
// mesh it skins.
#pragma once

#include "D3DXMath.h"
#include "Vlt_Channel.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_OBJECTDATA)
#define VCO_OBJECTDATA_API __declspec(dllexport)
#else
#define VCO_OBJECTDATA_API __declspec(dllimport)
#endif
#else
#define VCO_OBJECTDATA_API __attribute__((visibility("default")))
#endif

// 0A6D3F58-C2B1-47E9-8F4A-91D7E6B3C215
constexpr GUID VCO_OBJECTDATA_GUID = {
    0x0A6D3F58, 0xC2B1, 0x47E9, {0x8F, 0x4A, 0x91, 0xD7, 0xE6, 0xB3, 0xC2, 0x15}};

struct ObjectDataContent;

class VCO_OBJECTDATA_API Vco_DX8_ObjectDataChannel : public Vlt_Channel {
 public:
  Vco_DX8_ObjectDataChannel();
  Vco_DX8_ObjectDataChannel(const Vco_DX8_ObjectDataChannel&) = delete;
  Vco_DX8_ObjectDataChannel& operator=(const Vco_DX8_ObjectDataChannel&) = delete;
  ~Vco_DX8_ObjectDataChannel() override;

  // The engine block, then the mesh as a record of its own ("ODAT").
  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  // Every operation below is virtual, so that hosts and other plug-ins reach the mesh through
  // the object without linking against this plug-in.

  // Building (the import path). SetMesh replaces the whole mesh and removes normals, texture
  // coordinates and skin; it refuses (and changes nothing) when a triangle names a vertex that
  // is not there. Normals (3 floats per vertex) and texture coordinates (2) follow the vertices.
  virtual bool SetMesh(const float* positions, uint32_t vertexCount, const uint32_t* triangles,
                       uint32_t triangleCount);       // 15
  virtual void SetNormals(const float* normals);      // 16
  virtual void SetTexCoords(const float* texCoords);  // 17
  // One bone's influence; false when a vertex is not there or a weight is not a finite number.
  virtual bool AddSkinBone(int bone, const D3DXMATRIX& offset, const uint32_t* vertices,
                           const float* weights, uint32_t count);  // 18
  // The bone the mesh hangs from: vertices no skin bone moves follow it (-1: none, they stay).
  virtual void SetMeshBone(int bone);          // 19
  virtual void SetDiffuse(const float* rgba);  // 20

  virtual uint32_t GetVertexCount();           // 21
  virtual const float* GetPositions();         // 22
  virtual const float* GetNormals();           // 23: null without normals
  virtual const float* GetTexCoords();         // 24: null without texture coordinates
  virtual uint32_t GetTriangleCount();         // 25
  virtual const uint32_t* GetTriangles();      // 26
  virtual int GetMeshBone();                   // 27
  virtual const float* GetDiffuse();           // 28: 4 floats
  virtual int GetSkinBoneCount();              // 29
  virtual int GetSkinBone(int skin);           // 30: the bone of a skin entry, -1 for none
  virtual D3DXMATRIX GetSkinOffset(int skin);  // 31
  // Each vertex's influences, with weights that sum to 1: vertex v's are the entries
  // starts[v] to starts[v + 1] of skins (skin entry) and weights. A vertex without influences
  // follows the mesh bone.
  virtual const uint32_t* GetInfluenceStarts();  // 32
  virtual const uint32_t* GetInfluenceSkins();   // 33
  virtual const float* GetInfluenceWeights();    // 34

 protected:
  ObjectDataContent* data_;
};
