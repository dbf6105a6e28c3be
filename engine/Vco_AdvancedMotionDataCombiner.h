// The motion data combiner: several motion data channels linked under it (any number, at its one
// variable position, combiners among them) presented as one: their motion dummy groups in one
// numbering, child after child, so that one blender plays them all. It holds no motions of its
// own and stores only its links. The class derives from the motion data plug-in's exported class
// and is exported from its own plug-in.
#pragma once

#include "Vco_AdvancedMotionData.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_ADVANCEDMOTIONDATACOMBINER)
#define VCO_ADVANCEDMOTIONDATACOMBINER_API __declspec(dllexport)
#else
#define VCO_ADVANCEDMOTIONDATACOMBINER_API __declspec(dllimport)
#endif
#else
#define VCO_ADVANCEDMOTIONDATACOMBINER_API __attribute__((visibility("default")))
#endif

// 9B14E6D2-C05A-4731-A9F8-5E2B7C3D0166
constexpr GUID VCO_ADVANCEDMOTIONDATACOMBINER_GUID = {
    0x9B14E6D2, 0xC05A, 0x4731, {0xA9, 0xF8, 0x5E, 0x2B, 0x7C, 0x3D, 0x01, 0x66}};

class VCO_ADVANCEDMOTIONDATACOMBINER_API Vco_AdvancedMotionDataCombiner
    : public Vco_AdvancedMotionData {
 public:
  Vco_AdvancedMotionDataCombiner();
  Vco_AdvancedMotionDataCombiner(const Vco_AdvancedMotionDataCombiner& other);
  Vco_AdvancedMotionDataCombiner& operator=(const Vco_AdvancedMotionDataCombiner& other);
  ~Vco_AdvancedMotionDataCombiner() override;

  // The engine block alone: the links are all a combiner has.
  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  // Does nothing: the children own their motions.
  void Release() override;
  // Group index - (the groups of the children before it), of the child it falls in; null past
  // the last child's groups.
  MotionDummyGroup* GetMotionDummyGroup(int index) override;
  // The sum over the children.
  int GetMotionDummyGroupCount() override;
  // The first child's, even when it has none; null without children.
  ReferenceSet* GetReferenceSet() override;
  // The combined group's motion and dummy set, from its own motion data channel.
  MotionSet* GetMotionFromMotionDummyGroup(int index) override;
  DummySet* GetDummyFromMotionDummyGroup(int index) override;
};
