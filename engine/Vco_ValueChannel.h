// The value channel (type name "Value"): one float that channels linked above it read and write,
// the blender's time scale factor for one. The class is exported from its plug-in; callers
// create it through the engine and need only its virtual operations, whose order continues
// Vlt_Channel's and is part of the binary interface.
#pragma once

#include "Vlt_Channel.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_VALUECHANNEL)
#define VCO_VALUECHANNEL_API __declspec(dllexport)
#else
#define VCO_VALUECHANNEL_API __declspec(dllimport)
#endif
#else
#define VCO_VALUECHANNEL_API __attribute__((visibility("default")))
#endif

// 91F4D6B2-3C7A-4E58-BD19-0A2E7F5C64D3
constexpr GUID VCO_VALUECHANNEL_GUID = {
    0x91F4D6B2, 0x3C7A, 0x4E58, {0xBD, 0x19, 0x0A, 0x2E, 0x7F, 0x5C, 0x64, 0xD3}};

class VCO_VALUECHANNEL_API Vco_ValueChannel : public Vlt_Channel {
 public:
  // The value starts at 1.0: a factor that changes nothing.
  Vco_ValueChannel();
  ~Vco_ValueChannel() override;

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  virtual float GetValue();            // 15
  virtual void AddValue(float delta);  // 16
  virtual void SetValue(float value);  // 17

 private:
  float value_;
};
