// The skinned character: a bone hierarchy over a mesh. Child 0 is its object data channel (the
// mesh and its skin), child 1 a matrix interpolate set or any channel derived from one (a
// motion blender links there). Called once per pass, it asks child 1 for every bone's matrix,
// composes the bones through the hierarchy and skins the mesh by linear blend skinning; the
// exported methods give what a host draws. The class is exported from its plug-in.
#pragma once

#include "D3DXMath.h"
#include "Vlt_Channel.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_SKINNEDCHARACTER)
#define VCO_SKINNEDCHARACTER_API __declspec(dllexport)
#else
#define VCO_SKINNEDCHARACTER_API __declspec(dllimport)
#endif
#else
#define VCO_SKINNEDCHARACTER_API __attribute__((visibility("default")))
#endif

// E41B7C2D-9F36-4A85-B0D7-3C5E28A1F964
constexpr GUID VCO_SKINNEDCHARACTER_GUID = {
    0xE41B7C2D, 0x9F36, 0x4A85, {0xB0, 0xD7, 0x3C, 0x5E, 0x28, 0xA1, 0xF9, 0x64}};

struct SkinnedCharacterContent;

class VCO_SKINNEDCHARACTER_API Vco_DX8_SkinnedCharacter : public Vlt_Channel {
 public:
  Vco_DX8_SkinnedCharacter();
  Vco_DX8_SkinnedCharacter(const Vco_DX8_SkinnedCharacter&) = delete;
  Vco_DX8_SkinnedCharacter& operator=(const Vco_DX8_SkinnedCharacter&) = delete;
  ~Vco_DX8_SkinnedCharacter() override;

  // Once per pass: Update.
  void CallChannel() override;
  // The engine block, then the hierarchy as a record of its own ("SCHR").
  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;
  // The character needs the plug-ins of its two children.
  void DoDependencyInit(Vlt_List* dependencies) override;

  // Every operation below is virtual, so that hosts (lumenar-render) and other plug-ins reach
  // the character through the object without linking against this plug-in.

  // The hierarchy (the import path): per bone its parent (an earlier bone, or -1 for a root;
  // any other value makes a root), its name and its transform relative to the parent in the
  // bind pose, which a bone without keys in child 1 keeps.
  virtual void SetBones(int count, const int* parents, const char* const* names,
                        const D3DXMATRIX* bindTransforms);  // 15

  // Calls child 1 (so that a set or blender advances), takes every bone's matrix from it,
  // composes the bones and skins the mesh of child 0. False, with the pose left as it was, when
  // a child is missing or not of its type.
  virtual bool Update();  // 16

  virtual int GetBoneCount();                     // 17
  virtual int GetBoneParent(int bone);            // 18
  virtual const char* GetBoneName(int bone);      // 19: null for an unknown bone
  virtual D3DXMATRIX GetBindTransform(int bone);  // 20
  // The bones' world matrices of the last update (GetBoneCount of them); the bind pose before.
  virtual const D3DXMATRIX* GetBoneWorldMatrices();  // 21
  // The skinned mesh of the last update: 3 floats per vertex, normals null without normals.
  virtual uint32_t GetVertexCount();           // 22
  virtual const float* GetSkinnedPositions();  // 23
  virtual const float* GetSkinnedNormals();    // 24
  virtual uint32_t GetTriangleCount();         // 25
  virtual const uint32_t* GetTriangles();      // 26
  // The box around the skinned vertices (around the bones when there is no mesh); false when
  // there is neither.
  virtual bool GetBoundingBox(D3DXVECTOR3* minimum, D3DXVECTOR3* maximum);  // 27

 protected:
  SkinnedCharacterContent* data_;
};
