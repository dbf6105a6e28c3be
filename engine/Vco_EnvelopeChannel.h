// The envelope channel: a curve of keys (frame, value), kept sorted by frame. The value runs
// linearly from key to key and stays at the first key's value before it and the last key's
// after it; an envelope without keys answers the default value. A key added at the frame of an
// existing key is that key: one frame holds at most one key. The class is exported from its
// plug-in; callers create it through the engine and need only its virtual operations, whose
// order continues Vlt_Channel's and is part of the binary interface.
#pragma once

#include "Vlt_Channel.h"

#if defined(_WIN32)
#if defined(VCO_BUILDING_ENVELOPECHANNEL)
#define VCO_ENVELOPECHANNEL_API __declspec(dllexport)
#else
#define VCO_ENVELOPECHANNEL_API __declspec(dllimport)
#endif
#else
#define VCO_ENVELOPECHANNEL_API __attribute__((visibility("default")))
#endif

// 2C9F6A83-51E7-4D0B-A3C8-6E19F4B2D507
constexpr GUID VCO_ENVELOPECHANNEL_GUID = {
    0x2C9F6A83, 0x51E7, 0x4D0B, {0xA3, 0xC8, 0x6E, 0x19, 0xF4, 0xB2, 0xD5, 0x07}};

// Parameters of a key (SetKeyParameter).
enum {
  // The share of the linear change the segment from this key to the next makes: 1 (the default)
  // runs linearly, 0 holds the key's value up to the next key.
  VCO_ENVELOPE_KEY_LINEARITY = 0
};

struct EnvelopeKeys;

class VCO_ENVELOPECHANNEL_API Vco_EnvelopeChannel : public Vlt_Channel {
 public:
  Vco_EnvelopeChannel();
  ~Vco_EnvelopeChannel() override;

  bool SaveChannel(VltFileSaver* saver) override;
  bool LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) override;

  virtual int GetKeyCount();  // 15
  // A key's frame and value; 0 for an unknown key.
  virtual float GetKeyFrame(int key);  // 16
  virtual float GetKeyValue(int key);  // 17
  virtual bool RemoveKey(int key);     // 18
  // A key's parameter (VCO_ENVELOPE_KEY_...); 0 for an unknown key or parameter.
  virtual float GetKeyParameter(int key, int parameter);  // 19
  // The frames of the first and the last key; 0 without keys.
  virtual float GetFirstFrame();  // 20
  virtual float GetLastFrame();   // 21
  virtual void ClearKeys();       // 22
  // The value of a new key, and of an envelope without keys: 1.0 unless set, so that a motion
  // whose envelope was never given values plays at full weight.
  virtual void SetDefaultValue(float value);  // 23
  virtual float GetDefaultValue();            // 24
  // The key nearest to the frame, if it lies less than one frame away (key frames are often
  // whole frames, asked for at the exact length they were cut from); -1 when there is none.
  virtual int FindKey(float frame);  // 25
  // The index of the key at that frame: a new key with the default value, or the key already
  // there. -1 for a frame that is not a finite number.
  virtual int AddKey(float frame);  // 26
  // AddKey, then the key's value.
  virtual int AddKeyWithValue(float frame, float value);  // 27
  virtual void SetKeyValue(int key, float value);         // 28
  // Moves a key to another frame and answers its new index (keys stay sorted); a key already
  // at that frame gives way to the moved one. -1 for an unknown key.
  virtual int MoveKey(int key, float frame);  // 29
  // Sets a parameter of a key (VCO_ENVELOPE_KEY_...); false for an unknown key or parameter.
  virtual bool SetKeyParameter(int key, int parameter, float value);  // 30
  // Stretches every key's frame by the factor (about frame 0), or moves them all by frames.
  virtual void ScaleFrames(float factor);  // 31
  virtual void ShiftFrames(float frames);  // 32
  // The smallest and the largest key value; the default value without keys.
  virtual float GetMinimumValue();  // 33
  virtual float GetMaximumValue();  // 34
  // The last key at or before the frame; -1 when the frame lies before every key.
  virtual int GetKeyBefore(float frame);  // 35
  // The curve's slope at the frame, in value per frame (0 outside the keys).
  virtual float GetSlope(float frame);  // 36
  // The curve's value at the frame.
  virtual float GetValue(float frame);  // 37

 private:
  EnvelopeKeys* keys_;
};
