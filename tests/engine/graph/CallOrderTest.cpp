// The order in which a pass reaches the channels of a mixed graph: plain children, a channel
// reached along two paths, public calls with and without arguments and in every tree-count
// mode, a parameter, a public indirect target, a pool user and a channel that ignores the tree
// count. The expected trace was recorded from the engine before its pass was reworked for
// speed; any change to the pass must keep it, call by call.
#include <cstring>
#include <string>
#include <vector>

#include "ChannelPoolManagement.h"
#include "GraphFixture.h"

namespace graphtest {
namespace {

// Pulls its children once per pass and writes every call into the pass's line of a shared
// trace: "name" for the first call of a pass, "name again N" (N: repeated calls this pass) for
// the others, "name -" for a child of name that resolves to nothing.
class TraceChannel : public TestChannel {
 public:
  TraceChannel(std::vector<std::string>* trace, const char* name, GUID type = kTypeA,
               std::vector<Position> positions = {{VLT_WILDCARD_GUID, false}})
      : TestChannel(positions, type, type, name), trace_(trace) {}

  void CallChannel() override {
    if (!CheckRenderCount()) {
      Write(std::string(GetChannelName()) + " again " +
            std::to_string(channelInternal->GetTreeRecalculateCount(this)));
      return;
    }
    Write(GetChannelName());
    for (int i = 0; i < GetChildCount(); ++i) {
      Vlt_Channel* child = GetChild(i);
      if (child != nullptr)
        child->CallChannel();
      else if (GetInternalChild(i) != nullptr)
        Write(std::string(GetChannelName()) + " -");
    }
  }

 private:
  void Write(const std::string& call) {
    std::string& line = trace_->back();
    line += (line.empty() ? "" : ", ") + call;
  }

  std::vector<std::string>* trace_;
};

class CallOrderTest : public GraphTest {
 protected:
  TraceChannel* Add(Vlt_ChannelGroup* group, const char* name, GUID type = kTypeA) {
    auto* c = new TraceChannel(&trace_, name, type);
    group->AddChannel(c);
    return c;
  }

  TraceChannel* Call(Vlt_ChannelGroup* group, const char* name, const char* target, int mode) {
    TraceChannel* call = Add(group, name);
    call->SetChannelInterfaceType(VCO_PUBLICCALL);
    PublicCallInfo info;
    std::strcpy(info.channelName, target);
    std::strcpy(info.poolName, "target");
    info.autoLoadGroup = 0;
    channelInternal->SetPublicCallInfo(call, info);
    channelInternal->SetTreeCountMode(call, mode);
    return call;
  }

  void Pass() {
    trace_.emplace_back();
    engine_->GetExt()->IncreaseTreeCount();
    caller_->CallStartChannel();
  }

  std::vector<std::string> trace_;
  Vlt_ChannelGroup* caller_ = nullptr;
};

TEST_F(CallOrderTest, AMixedGraphIsPulledInTheRecordedOrder) {
  caller_ = engine_->CreateNewGroup("Caller", false, 0);
  Vlt_ChannelGroup* target = engine_->CreateNewGroup("Target", false, 0);
  ChannelPoolManagement* pools = engine_->GetExt()->GetChannelPoolManagement();

  // The target group: a public Light with a plain child and a parameter, a public indirect Lamp.
  ParameterInterfaceInfo declared;
  std::strcpy(declared.name, "Colour");
  declared.type = kTypeB;
  target->AddParameterInfo(declared);
  TraceChannel* light = Add(target, "Light");
  TraceChannel* bulb = Add(target, "bulb");
  TraceChannel* colour = Add(target, "colour", kTypeB);
  colour->SetChannelInterfaceType(VCO_PARAMETER);
  channelInternal->SetParameterInfo(colour, 0);
  light->SetChild(bulb, -1, 0);
  light->SetChild(colour, -1, 0);
  light->SetChannelInterfaceType(VCO_PUBLIC);
  TraceChannel* lamp = Add(target, "Lamp");
  lamp->SetChannelInterfaceType(VCO_INDIRECT);
  lamp->SetChannelInterfaceType(VCO_PUBLICINDIRECT);

  // The calling group.
  TraceChannel* root = Add(caller_, "root");
  TraceChannel* a = Add(caller_, "a");
  TraceChannel* shared = Add(caller_, "shared");
  TraceChannel* red = Add(caller_, "red", kTypeB);
  TraceChannel* withArgument = Call(caller_, "callWithArgument", "Light", 1);
  withArgument->SetChild(red, -1, 0);
  TraceChannel* plainCall = Call(caller_, "plainCall", "Light", 1);
  TraceChannel* forcedCall = Call(caller_, "forcedCall", "LIGHT", 2);
  TraceChannel* neverCall = Call(caller_, "neverCall", "Light", 0);
  TraceChannel* lampCall = Call(caller_, "lampCall", "Lamp", 1);
  TraceChannel* missingCall = Call(caller_, "missingCall", "Nobody", 1);
  TraceChannel* always = Add(caller_, "always");
  channelInternal->SetIgnoreTreeCount(always, true);
  TraceChannel* m0 = Add(caller_, "m0", kTypeX);
  pools->CreatePoolItem("Scene@Lights", m0);
  pools->CreatePoolItem("Scene@Lights", Add(caller_, "m1", kTypeX));
  TraceChannel* user = Add(caller_, "user", kTypeX);
  user->SetIfUsePoolChannel(true);
  user->SetChannelInterfaceType(VCO_INDIRECT);
  channelInternal->AddPoolToChannel(user, "Scene@Lights");
  TraceChannel* pooled = Add(caller_, "pooled");

  root->SetChild(a, -1, 0);
  a->SetChild(shared, -1, 0);
  a->SetChild(always, -1, 0);
  root->SetChild(shared, -1, 0);
  root->SetChild(withArgument, -1, 0);
  root->SetChild(plainCall, -1, 0);
  root->SetChild(forcedCall, -1, 0);
  root->SetChild(neverCall, -1, 0);
  root->SetChild(lampCall, -1, 0);
  root->SetChild(missingCall, -1, 0);
  root->SetChild(always, -1, 0);
  root->SetChild(pooled, -1, 0);
  pooled->SetChild(user, -1, 0);
  target->CheckPublicChannels();

  Pass();  // the pool user's entry asks for a relink: nothing this pass
  Pass();
  engine_->GetExt()->SetIfTrackChannelCalling(true);
  Pass();  // tracking calling times changes no call
  engine_->GetExt()->SetIfTrackChannelCalling(false);
  pools->CreatePoolItem("Scene@Lights", Add(caller_, "m2", kTypeX));
  Pass();  // the pool changed: the user stands for nothing until the next tick
  ASSERT_TRUE(caller_->RemoveChannel(m0));
  Pass();

  const std::vector<std::string> expected = {
      "root, a, shared, always, shared again 1, Light, bulb, red, Light again 1, Light, bulb, "
      "Light -, Light again 1, root -, root -, always, pooled, pooled -",
      "root, a, shared, always, shared again 1, Light, bulb, red, Light again 1, Light, bulb, "
      "Light -, Light again 1, root -, root -, always, pooled, m0, m1",
      "root, a, shared, always, shared again 1, Light, bulb, red, Light again 1, Light, bulb, "
      "Light -, Light again 1, root -, root -, always, pooled, m0, m1",
      "root, a, shared, always, shared again 1, Light, bulb, red, Light again 1, Light, bulb, "
      "Light -, Light again 1, root -, root -, always, pooled, pooled -, pooled -",
      "root, a, shared, always, shared again 1, Light, bulb, red, Light again 1, Light, bulb, "
      "Light -, Light again 1, root -, root -, always, pooled, m1, m2",
  };
  EXPECT_EQ(trace_, expected);
}

}  // namespace
}  // namespace graphtest
