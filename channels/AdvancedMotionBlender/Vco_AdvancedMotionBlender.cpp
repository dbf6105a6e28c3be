#include "Vco_AdvancedMotionBlender.h"

#include <cstdio>
#include <vector>

#include "MotionDataAccess.h"
#include "PoseBlend.h"
#include "Vco_TickCountChannel.h"
#include "Vco_ValueChannel.h"
#include "Vexilon.h"

// The state of an instruction that its weight and the frame it plays depend on, besides its
// motion.
static bool SamePlayingState(const InstructionClock& a, const InstructionClock& b) {
  return a.frame == b.frame && a.blendingModifier == b.blendingModifier &&
         a.fadingOut == b.fadingOut && a.fadeOutTotal == b.fadeOutTotal &&
         a.fadeOutRemaining == b.fadeOutRemaining && a.fadingIn == b.fadingIn &&
         a.fadeInTotal == b.fadeInTotal && a.fadeInRemaining == b.fadeInRemaining;
}

// GetMatrix's working storage. The records keep their size from call to call. What each
// playing instruction gives every bone alike, its weight and the frame it applied to its motion,
// is kept for as long as neither the pass, the instruction's state nor its motion changes.
struct BlenderScratch {
  struct Playing {
    const MotionInstruction* instruction = nullptr;
    const MotionSet* motion = nullptr;
    uint32_t pass = 0;
    InstructionClock clock;
    bool applied = false;  // appliedFrame: the motion's frame once the instruction's was applied
    float appliedFrame = 0.0f;
    bool weighed = false;
    float weight = 0.0f;
  };
  std::vector<MotionContribution> records;
  std::vector<Playing> playing;  // by instruction list index
  uint32_t pass = 0;             // counts the per-pass steps

  Playing& Entry(int index, const MotionInstruction* instruction, const MotionSet* motion) {
    if (static_cast<size_t>(index) >= playing.size())
      playing.resize(static_cast<size_t>(index) + 1);
    Playing& p = playing[static_cast<size_t>(index)];
    const InstructionClock& clock = instruction->GetClock();
    if (p.instruction != instruction || p.motion != motion || p.pass != pass ||
        !SamePlayingState(p.clock, clock)) {
      p = Playing{};
      p.instruction = instruction;
      p.motion = motion;
      p.pass = pass;
      p.clock = clock;
    }
    return p;
  }
};

namespace {

float FrameTime(Vlt_Channel* tick) {
  return static_cast<Vco_TickCountChannel*>(tick)->GetFrameTime();
}

// The time scale factor, at most 1000: a larger value is written back as 1000.
float TimeScale(Vlt_Channel* channel) {
  auto* value = static_cast<Vco_ValueChannel*>(channel);
  if (value->GetValue() > 1000.0f) value->SetValue(1000.0f);
  return value->GetValue();
}

void DeclarePositions(Vlt_Channel* channel) {
  channel->SetChildCreationCount(1);
  ChildCreation scale;
  std::snprintf(scale.acceptedType.name, sizeof(scale.acceptedType.name), "%s", "Value");
  scale.acceptedType.typeGuid = VCO_VALUECHANNEL_GUID;
  scale.requestLink = 0;
  scale.createDefaultChild = 0;
  std::snprintf(scale.linkName, sizeof(scale.linkName), "%s", "Time Scale Factor");
  channel->SetChildCreateType(scale, 0);
  ChildCreation data;
  std::snprintf(data.acceptedType.name, sizeof(data.acceptedType.name), "%s",
                "Advanced Motion Data");
  data.acceptedType.typeGuid = VCO_ADVANCEDMOTIONDATA_GUID;
  data.requestLink = 1;
  data.createDefaultChild = 0;
  std::snprintf(data.linkName, sizeof(data.linkName), "%s", "Advanced Motion Data");
  channel->SetChildCreateType(data, 1);
}

}  // namespace

Vco_AdvancedMotionBlender::Vco_AdvancedMotionBlender()
    : defaultMatrix_(D3DXMatrixIdentityValue()),
      tickChannel_(nullptr),
      scratch_(new BlenderScratch()) {
  SetChannelName("Advanced Motion Blender");
  DeclarePositions(this);
}

Vco_AdvancedMotionBlender::Vco_AdvancedMotionBlender(const Vco_AdvancedMotionBlender& other)
    : Vco_DX8_MatrixInterpolateSet(other),
      defaultMatrix_(other.defaultMatrix_),
      tickChannel_(other.tickChannel_),
      scratch_(new BlenderScratch()) {
  SetChannelName(other.GetChannelName());
  DeclarePositions(this);
}

Vco_AdvancedMotionBlender& Vco_AdvancedMotionBlender::operator=(
    const Vco_AdvancedMotionBlender& other) {
  if (this == &other) return *this;
  Vco_DX8_MatrixInterpolateSet::operator=(other);
  defaultMatrix_ = other.defaultMatrix_;
  return *this;
}

Vco_AdvancedMotionBlender::~Vco_AdvancedMotionBlender() {
  DeleteInstructions();
  delete scratch_;
}

void Vco_AdvancedMotionBlender::CallChannel() {}

bool Vco_AdvancedMotionBlender::SaveChannel(VltFileSaver* saver) {
  return Vlt_Channel::SaveChannel(saver);
}

bool Vco_AdvancedMotionBlender::LoadChannel(VltFileLoader* loader, Vlt_ChannelGroup* group) {
  if (!Vlt_Channel::LoadChannel(loader, group)) return false;
  Release();
  return true;
}

Vco_AdvancedMotionData* Vco_AdvancedMotionBlender::GetMotionData() {
  // The link position takes only motion data channels and their derived types.
  return static_cast<Vco_AdvancedMotionData*>(GetChild(1));
}

void Vco_AdvancedMotionBlender::StepInstructions() {
  if (tickChannel_ == nullptr && engine != nullptr)
    tickChannel_ = engine->GetUniqueChannel(VCO_TICKCOUNTCHANNEL_GUID, VCO_TICKCOUNTCHANNEL_NAME);
  float step = tickChannel_ != nullptr ? FrameTime(tickChannel_) : 0.0f;
  if (Vlt_Channel* scale = GetChild(0)) step *= TimeScale(scale);
  // The count is read again on every round: finished instructions leave the list, and the one
  // that moves into a freed place waits for the next pass.
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction == nullptr || !instruction->IsActive()) continue;
    instruction->Update(step);
    if (instruction->IsFinished()) RemoveInstruction(instruction->GetGroupIndex());
  }
  ++scratch_->pass;
}

// Per bone: each playing instruction whose group's dummy set lets it drive the bone, and whose
// motion has keys for it, gives a record of its pose (scale and translation split from its
// matrix, its rotation), its weight and its group's priority. The records of a priority fold
// into one, from the lightest up, each pulling by its share of the weight; the priorities are
// then laid over each other from the lowest up, each by its own weight.
D3DXMATRIX Vco_AdvancedMotionBlender::GetMatrix(int bone) {
  Vco_AdvancedMotionData* data = GetMotionData();
  if (data == nullptr) return defaultMatrix_;
  if (CheckRenderCount()) StepInstructions();

  // The records are written in place: the array keeps its size from call to call, and only
  // the first count are this call's.
  std::vector<MotionContribution>& records = scratch_->records;
  size_t count = 0;
  float total = 0.0f;
  const int instructionCount = instructions_.GetItemCount();
  for (int i = 0; i < instructionCount; ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction == nullptr) continue;
    const int index = instruction->GetGroupIndex();
    MotionDummyGroup* group = data->GetMotionDummyGroup(index);
    if (group == nullptr) continue;
    // The instruction's GetPlayingMotion, without looking for the motion data channel again,
    // and without applying its frame again while the motion still stands where it put it.
    MotionSet* motion = data->GetMotionFromMotionDummyGroup(index);
    if (motion == nullptr) continue;
    BlenderScratch::Playing& playing = scratch_->Entry(i, instruction, motion);
    if (!playing.applied || CurrentFrameOf(motion) != playing.appliedFrame) {
      motion->SetCurrentFrame(instruction->GetClock().frame);
      playing.applied = true;
      playing.appliedFrame = CurrentFrameOf(motion);
    }
    DummySet* dummy = group->GetGroupDummySet();
    if (dummy == nullptr) continue;
    Vco_DX8_MatrixInterpolateSet* keys = motion->GetInterpolateSet();
    if (keys == nullptr || !keys->IsValidMatrix(bone) || dummy->GetIsDummy(bone) == 0) continue;
    if (!playing.weighed) {
      playing.weight = instruction->GetWeight();
      playing.weighed = true;
    }
    const float weight = playing.weight;
    total += weight;
    if (count == records.size()) records.emplace_back();
    const D3DXMATRIX matrix = motion->GetCurrentMatrix(bone);
    MakeContribution(&records[count++], matrix, motion->GetCurrentQuaternion(bone), weight,
                     PriorityOf(group));
  }
  if (count == 0 || total == 0.0f) {
    ReferenceSet* reference = data->GetReferenceSet();
    // Without a reference skeleton there is no rest pose to fall back on.
    return reference != nullptr ? reference->GetReferenceMatrix(bone) : defaultMatrix_;
  }
  return BlendContributions(records.data(), count);
}

bool Vco_AdvancedMotionBlender::IsValidMatrix(int bone) {
  Vco_AdvancedMotionData* data = GetMotionData();
  if (data == nullptr) return false;
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction == nullptr) continue;
    MotionDummyGroup* group = data->GetMotionDummyGroup(instruction->GetGroupIndex());
    if (group == nullptr) continue;
    MotionSet* motion = instruction->GetPlayingMotion();
    if (motion == nullptr || group->GetGroupDummySet() == nullptr) continue;
    Vco_DX8_MatrixInterpolateSet* keys = motion->GetInterpolateSet();
    if (keys != nullptr && keys->IsValidMatrix(bone)) return true;
  }
  return false;
}

int Vco_AdvancedMotionBlender::GetMatrixCount() {
  Vco_AdvancedMotionData* data = GetMotionData();
  ReferenceSet* reference = data != nullptr ? data->GetReferenceSet() : nullptr;
  return reference != nullptr ? reference->GetReferenceMatrixCount() : 0;
}

const char* Vco_AdvancedMotionBlender::GetMatrixName(int bone) {
  Vco_AdvancedMotionData* data = GetMotionData();
  ReferenceSet* reference = data != nullptr ? data->GetReferenceSet() : nullptr;
  Vco_DX8_MatrixInterpolateSet* keys =
      reference != nullptr ? reference->GetInterpolateSet() : nullptr;
  const char* name = keys != nullptr ? keys->GetMatrixName(bone) : nullptr;
  return name != nullptr ? name : "Unnamed Matrix";
}

bool Vco_AdvancedMotionBlender::GetDummyMatrix(int) {
  // Asking applies every playing instruction's frame to its motion, as IsValidMatrix does.
  Vco_AdvancedMotionData* data = GetMotionData();
  if (data == nullptr) return true;
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction != nullptr && data->GetMotionDummyGroup(instruction->GetGroupIndex()))
      instruction->GetPlayingMotion();
  }
  return true;
}

void Vco_AdvancedMotionBlender::Release() {}

MotionInstruction* Vco_AdvancedMotionBlender::FindInstruction(int group) {
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction != nullptr && instruction->GetGroupIndex() == group) return instruction;
  }
  return nullptr;
}

void Vco_AdvancedMotionBlender::DeleteInstructionAt(int index) {
  delete static_cast<MotionInstruction*>(instructions_.GetItem(index));
  instructions_.RemoveItem(index);
}

void Vco_AdvancedMotionBlender::DeleteInstructions() {
  for (int i = 0; i < instructions_.GetItemCount(); ++i)
    delete static_cast<MotionInstruction*>(instructions_.GetItem(i));
  instructions_.ReleaseItems();
}

void Vco_AdvancedMotionBlender::GoToFrame(int group, float frame) {
  if (MotionInstruction* instruction = FindInstruction(group))
    instruction->GoToInstructionFrame(frame);
}

void Vco_AdvancedMotionBlender::SetInstructionBlendingModifier(int group, float value) {
  if (MotionInstruction* instruction = FindInstruction(group))
    instruction->SetBlendingModifier(value);
}

void Vco_AdvancedMotionBlender::SetMotionCommand(int group) {
  DeleteInstructions();
  auto* instruction = new MotionInstruction(this, group, 1.0f);
  instruction->SetActive(1);
  instruction->Restart();
  instructions_.AddItem(instruction);
}

void Vco_AdvancedMotionBlender::SetInstructionTimingModifier(int group, float value) {
  if (MotionInstruction* instruction = FindInstruction(group))
    instruction->SetTimingModifier(value);
}

void Vco_AdvancedMotionBlender::AddInstruction(int group) {
  if (GetMotionDummyGroup(group) == nullptr) return;
  if (MotionInstruction* instruction = FindInstruction(group)) {
    if (instruction->IsFadingOut()) instruction->CancelFadeOut(1);
    return;
  }
  auto* instruction = new MotionInstruction(this, group, 1.0f);
  instruction->SetActive(1);
  instruction->Restart();
  instructions_.AddItem(instruction);
}

void Vco_AdvancedMotionBlender::AddTimedInstruction(int group, float milliseconds) {
  if (GetMotionDummyGroup(group) == nullptr) return;
  if (MotionInstruction* instruction = FindInstruction(group)) {
    if (instruction->IsFadingOut()) instruction->CancelFadeOut(0);
    return;
  }
  auto* instruction = new MotionInstruction(this, group, 1.0f);
  instruction->SetActive(1);
  instruction->StartFadeIn(milliseconds);
  instruction->Restart();
  instructions_.AddItem(instruction);
}

void Vco_AdvancedMotionBlender::RemoveInstruction(int group) {
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction == nullptr || instruction->GetGroupIndex() != group) continue;
    // A motion with a loop end marker plays out past it; anything else goes at once.
    MotionSet* motion =
        GetMotionDummyGroup(group) != nullptr ? instruction->GetInstructionMotion() : nullptr;
    if (motion == nullptr || LoopEndOf(motion) == -1.0f || instruction->IsFinished()) {
      DeleteInstructionAt(i);
      return;
    }
    instruction->StopLooping();
  }
}

void Vco_AdvancedMotionBlender::RemoveInstructionInstantly(int group) {
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction != nullptr && instruction->GetGroupIndex() == group) {
      DeleteInstructionAt(i);
      return;
    }
  }
}

void Vco_AdvancedMotionBlender::TimedInstructionRemoval(int group, float milliseconds) {
  if (MotionInstruction* instruction = FindInstruction(group))
    instruction->StartFadeOut(milliseconds);
}

int Vco_AdvancedMotionBlender::GetInstructionCount() { return instructions_.GetItemCount(); }

MotionInstruction* Vco_AdvancedMotionBlender::GetInstruction(int index) {
  return static_cast<MotionInstruction*>(instructions_.GetItem(index));
}

MotionDummyGroup* Vco_AdvancedMotionBlender::GetMotionDummyGroup(int group) {
  Vco_AdvancedMotionData* data = GetMotionData();
  return data != nullptr ? data->GetMotionDummyGroup(group) : nullptr;
}

int Vco_AdvancedMotionBlender::GetMotionDummyGroupCount() {
  Vco_AdvancedMotionData* data = GetMotionData();
  return data != nullptr ? data->GetMotionDummyGroupCount() : 0;
}

bool Vco_AdvancedMotionBlender::IsInstructionActive(int group) {
  return FindInstruction(group) != nullptr;
}

float Vco_AdvancedMotionBlender::GetAnimationCurrentFrame(int group) {
  MotionInstruction* instruction = FindInstruction(group);
  return instruction != nullptr ? instruction->GetCurrentFrame() : 0.0f;
}

bool Vco_AdvancedMotionBlender::IsAnimationLooping(int group) {
  MotionDummyGroup* dummyGroup = GetMotionDummyGroup(group);
  return dummyGroup != nullptr && dummyGroup->GetLoopFlag() != 0;
}

bool Vco_AdvancedMotionBlender::AnimationIsFadingOut(int group) {
  MotionInstruction* instruction = FindInstruction(group);
  return instruction != nullptr && instruction->IsFadingOut();
}

namespace {

float MovementLength(MotionInstruction* instruction, int bone) {
  MotionSet* motion = instruction->GetPlayingMotion();
  Vco_DX8_MatrixInterpolateSet* keys = motion != nullptr ? motion->GetInterpolateSet() : nullptr;
  return keys != nullptr ? keys->GetMovementLength(bone) : 0.0f;
}

}  // namespace

float Vco_AdvancedMotionBlender::GetTotalPositionChangeLength(int bone) {
  float sum = 0.0f;
  for (int i = 0; i < instructions_.GetItemCount(); ++i) {
    auto* instruction = static_cast<MotionInstruction*>(instructions_.GetItem(i));
    if (instruction != nullptr) sum += MovementLength(instruction, bone);
  }
  return sum;
}

float Vco_AdvancedMotionBlender::GetPositionChangeLength(int group, int bone) {
  MotionInstruction* instruction = FindInstruction(group);
  return instruction != nullptr ? MovementLength(instruction, bone) : 0.0f;
}

VEXILON_PLUGIN_EXPORT Vlt_Channel* InitDLL() { return new Vco_AdvancedMotionBlender(); }

VEXILON_PLUGIN_EXPORT ChannelType* GetType() {
  static ChannelType type;  // static: the unused name bytes stay zero in the stored record
  return VltFillPluginType(&type, "Advanced Motion Blender", VCO_ADVANCEDMOTIONBLENDER_GUID,
                           VCO_MATRIXINTERPOLATESET_GUID, 0);
}
