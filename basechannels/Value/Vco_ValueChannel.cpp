/*
 * Holds one float that starts at 1.0 and can be read, added to or replaced. Saving writes the base
 * channel's data first, then the value as a single tagged block of four bytes. Loading reads the
 * base data first and takes the value only when that block is present, so a record without it
 * keeps 1.0.
 */
#include "Vco_ValueChannel.h"

#include "AnimationRecordFormat.h"
#include "RecordBytes.h"
#include "Vexilon.h"
#include "VltFileBlocks.h"

Vco_ValueChannel::Vco_ValueChannel() : value_(1.0f) { SetChannelName("Value"); }

Vco_ValueChannel::~Vco_ValueChannel() = default;

bool Vco_ValueChannel::SaveChannel(VltFileSaver* saver) {
  if (!Vlt_Channel::SaveChannel(saver)) return false;
  vcodec::FileBlockWriter<VltFileSaver> out(saver);
  const animrecord::FieldBytes value = animrecord::FieldBytes().Float(value_);
  out.Block(animrecord::kValue.tag, value.data(), value.size());
  return true;
}

bool Vco_ValueChannel::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  vcodec::FileBlockReader in(loader);
  if (in.Has(animrecord::kValue.tag)) {
    std::vector<uint8_t> data;
    // A block of any length other than four fails the load, and the float is decoded only after
    // this check has passed.
    if (!in.ReadData(&data) || data.size() != 4) return false;
    animrecord::FieldCursor r(data);
    value_ = r.Float();
  }
  // Reader errors that the block checks did not catch still fail the load here.
  return !in.Failed();
}

float Vco_ValueChannel::GetValue() { return value_; }
void Vco_ValueChannel::AddValue(float delta) { value_ += delta; }
void Vco_ValueChannel::SetValue(float value) { value_ = value; }

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_ValueChannel(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Value", VCO_VALUECHANNEL_GUID, VCO_VALUECHANNEL_GUID, 0);
}
