// Events, the frame counter, unique channels, debug texts, registry settings and listeners.
#include "DebugOutPut.h"
#include "HostFixture.h"

namespace hosttest {
namespace {

// Adds nothing to HostTest; every test uses its engine_, ext_, messages_ and NewGood.
class EngineServicesTest : public HostTest {};

TEST_F(EngineServicesTest, EventsReachSubscribersInOrderAsOftenAsSubscribed) {
  TestGoodChannel* first = NewGood(nullptr);
  TestGoodChannel* second = NewGood(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetChannelName("first");
  second->SetChannelName("second");
  first->logEvents = second->logEvents = true;
  // Subscribers are called in the order they subscribed, and a channel subscribed twice is called
  // twice.
  engine_->AddChannelToEvent(second, 1);
  engine_->AddChannelToEvent(first, 1);
  engine_->AddChannelToEvent(first, 1);
  // A negative event number and a null channel add no subscription.
  engine_->AddChannelToEvent(first, -1);   // ignored
  engine_->AddChannelToEvent(nullptr, 1);  // ignored
  ClearTestLog();

  // The message, wParam and lParam are passed to each subscriber of event 1, which keeps them as
  // lastMessage.
  ext_->ProcessWindowMessage(nullptr, 0x0201, 7, -5);
  EXPECT_EQ(TestLog(), "event1:second;event1:first;event1:first;");
  // GetCurrentEvent reports the event dispatched last.
  EXPECT_EQ(ext_->GetCurrentEvent(), 1);
  EXPECT_EQ(first->lastMessage.message, 0x0201u);
  EXPECT_EQ(first->lastMessage.wParam, 7u);
  EXPECT_EQ(first->lastMessage.lParam, -5);

  // One removal takes both subscriptions of the pair.
  engine_->RemoveChannelFromEvent(first, 1);
  ClearTestLog();
  ext_->ProcessWindowMessage(nullptr, 0x0202, 0, 0);
  EXPECT_EQ(TestLog(), "event1:second;");

  delete first;
  delete second;
}

TEST_F(EngineServicesTest, SubscriptionMadeDuringADispatchIsReachedInIt) {
  TestGoodChannel* trigger = NewGood(nullptr);
  TestGoodChannel* late = NewGood(nullptr);
  engine_->AddChannelToEvent(trigger, 1);
  // The trigger subscribes late from inside its own event-1 handler, and late is still reached in
  // that same dispatch.
  trigger->subscribeOnEvent1 = late;
  ext_->ProcessWindowMessage(nullptr, 1, 0, 0);
  EXPECT_EQ(late->events[1], 1);
  delete trigger;
  delete late;
}

TEST_F(EngineServicesTest, LeavingDuringADispatchSkipsNoOtherSubscriber) {
  TestGoodChannel* leaving = NewGood(nullptr);
  TestGoodChannel* next = NewGood(nullptr);
  engine_->AddChannelToEvent(leaving, 1);
  engine_->AddChannelToEvent(next, 1);
  // The channel removes itself while it handles the event; the subscriber after it must still be
  // called.
  leaving->unsubscribeOnEvent1 = true;
  ext_->ProcessWindowMessage(nullptr, 1, 0, 0);
  EXPECT_EQ(leaving->events[1], 1);
  EXPECT_EQ(next->events[1], 1);
  // Gone for the next dispatch.
  ext_->ProcessWindowMessage(nullptr, 1, 0, 0);
  EXPECT_EQ(leaving->events[1], 1);
  EXPECT_EQ(next->events[1], 2);
  delete leaving;
  delete next;
}

TEST_F(EngineServicesTest, TickAdvancesTheCounterAndSendsEventZero) {
  TestGoodChannel* good = NewGood(nullptr);  // subscribes to event 0 itself
  // The value is -1 before any event has been sent.
  EXPECT_EQ(ext_->GetCurrentEvent(), -1);
  ext_->IncreaseTreeCount();
  EXPECT_EQ(engine_->GetTreeCalculateCount(), 1);
  EXPECT_EQ(good->events[0], 1);
  EXPECT_EQ(good->treeCountAtEvent0, 1);
  EXPECT_EQ(ext_->GetCurrentEvent(), 0);

  struct Case {
    int before, after;
  };
  // The counter wraps after 30000: 29999 goes to 30000, 30000 goes to 0, and 0 goes to 1.
  for (const Case& c : {Case{29999, 30000}, Case{30000, 0}, Case{0, 1}}) {
    engine_->SetTreeCalculateCount(c.before);
    ext_->IncreaseTreeCount();
    EXPECT_EQ(engine_->GetTreeCalculateCount(), c.after) << c.before;
  }
  delete good;
}

TEST_F(EngineServicesTest, NoEventsAfterRelease) {
  TestGoodChannel* good = NewGood(engine_->CreateNewGroup("G", false, 0));
  engine_->AddChannelToEvent(good, 1);
  ext_->Release();
  // Release sets the current event to -3, and later messages or ticks must not change it.
  EXPECT_EQ(ext_->GetCurrentEvent(), -3);
  ext_->ProcessWindowMessage(nullptr, 1, 0, 0);  // the channel is gone; nothing may reach it
  ext_->IncreaseTreeCount();
  EXPECT_EQ(ext_->GetCurrentEvent(), -3);
  EXPECT_TRUE(messages_.Contains("Libraries loaded :  1"));
}

TEST_F(EngineServicesTest, UniqueChannelsAreKeyedByTypeAndName) {
  Vlt_Channel* named = engine_->GetUniqueChannel(testplugins::kGoodType, "Clock");
  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->GetChannelName(), "Clock");
  // Names are matched without regard to case, so "clock" finds "Clock".
  EXPECT_EQ(engine_->GetUniqueChannel(testplugins::kGoodType, "clock"), named);
  // Without a name any channel of the type will do.
  EXPECT_EQ(engine_->GetUniqueChannel(testplugins::kGoodType, nullptr), named);
  EXPECT_EQ(engine_->GetUniqueChannel(testplugins::kGoodType, ""), named);
  // A different name makes a second one.
  Vlt_Channel* other = engine_->GetUniqueChannel(testplugins::kGoodType, "Other");
  EXPECT_NE(other, named);
  EXPECT_EQ(ext_->GetUniqueChannelCount(), 2);

  // Long names are keyed by their last 59 characters.
  const std::string tail(59, 'k');
  // "AAA" plus 59 'k' is 62 characters; only the last 59 are kept, so "B" plus the same tail finds
  // this channel.
  Vlt_Channel* longName = engine_->GetUniqueChannel(testplugins::kGoodType, ("AAA" + tail).c_str());
  ASSERT_NE(longName, nullptr);
  EXPECT_EQ(std::string(longName->GetChannelName()), tail);
  EXPECT_EQ(engine_->GetUniqueChannel(testplugins::kGoodType, ("B" + tail).c_str()), longName);

  // The record-taking form uses only the type GUID.
  ChannelType record;
  record.typeGuid = testplugins::kGoodType;
  EXPECT_EQ(engine_->GetUniqueChannel(record, "Other"), other);
}

TEST_F(EngineServicesTest, UnnamedUniqueChannelIsNotReturnedForAName) {
  Vlt_Channel* unnamed = engine_->GetUniqueChannel(testplugins::kGoodType, nullptr);
  ASSERT_NE(unnamed, nullptr);
  // With its name cleared, the channel no longer matches the name "K" requested next, so a second
  // channel is made.
  unnamed->SetChannelName(nullptr);
  Vlt_Channel* named = engine_->GetUniqueChannel(testplugins::kGoodType, "K");
  EXPECT_NE(named, unnamed);
  EXPECT_EQ(ext_->GetUniqueChannelCount(), 2);
}

TEST_F(EngineServicesTest, UniqueChannelFailures) {
  EXPECT_EQ(engine_->GetUniqueChannel(VLT_NULL_GUID, "x"), nullptr);
  EXPECT_EQ(messages_.Texts(),
            std::vector<std::string>{"GUID of channel not found!\nCould not add unique channel!"});
  messages_.messages.clear();
  // An unknown type returns null and adds no unique channel.
  EXPECT_EQ(engine_->GetUniqueChannel(testplugins::kMissingType, "x"), nullptr);
  EXPECT_EQ(ext_->GetUniqueChannelCount(), 0);

  // After Release a request is refused with two messages, and the second one is the type GUID.
  ext_->Release();
  messages_.messages.clear();
  EXPECT_EQ(engine_->GetUniqueChannel(testplugins::kGoodType, "late"), nullptr);
  EXPECT_EQ(messages_.Texts(),
            (std::vector<std::string>{
                "A unique channel is requested only the Lumenar engine is not initialized yet or "
                "not initialized anymore, unique name (GUID on next line):  late",
                "A1B2C3D4-0001-4E00-8000-000000000001"}));
}

TEST_F(EngineServicesTest, DebugTextsHaveTenSlotsOf298Characters) {
  const std::string longText(400, 'd');
  // The 400 characters are cut to 298; only slots 0 to 9 exist, and any other slot is ignored on
  // write and gives null on read.
  ext_->DebugOut(longText.c_str(), 9);
  EXPECT_EQ(std::string(ext_->GetDebug(9)), std::string(298, 'd'));
  ext_->DebugOut("zero", 0);
  ext_->DebugOut("ignored", 10);
  ext_->DebugOut("ignored", -1);
  EXPECT_STREQ(ext_->GetDebug(0), "zero");
  EXPECT_EQ(ext_->GetDebug(10), nullptr);
  EXPECT_EQ(ext_->GetDebug(-1), nullptr);
}

TEST_F(EngineServicesTest, RegistrySettingsRoundTrip) {
  char buffer[16];
  EXPECT_FALSE(ext_->GetRegData("Missing", buffer, sizeof(buffer)));
  ASSERT_TRUE(ext_->SetRegData("Greeting", "hello"));
  std::memset(buffer, 'x', sizeof(buffer));
  // The value name is matched without regard to case.
  ASSERT_TRUE(ext_->GetRegData("greeting", buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "hello");
  // Longer than the buffer: refused. As long as the buffer: cut to keep the terminator.
  EXPECT_FALSE(ext_->GetRegData("Greeting", buffer, 4));
  char exact[5];
  ASSERT_TRUE(ext_->GetRegData("Greeting", exact, 5));
  EXPECT_STREQ(exact, "hell");
  // Values the 1200-byte read area cannot hold are refused.
  const std::string huge(1300, 'h');
  // Storing the 1300 bytes succeeds; only reading them back fails, even into a 2000-byte buffer.
  ASSERT_TRUE(ext_->SetRegData("Huge", huge.c_str()));
  std::vector<char> big(2000);
  EXPECT_FALSE(ext_->GetRegData("Huge", big.data(), static_cast<int>(big.size())));
}

// A host that names no key (the launcher) leaves nothing at the root of the machine's settings,
// not even the logging switch the message sink creates.
TEST_F(EngineServicesTest, RegistrySettingsNeedAKey) {
  const char* const names[] = {"Greeting", "WriteErrorLog"};
  // Under Wine the store is the prefix's own, which an older build may have written to.
  for (const char* name : names) vplat::regDeleteValue(vplat::RegRoot::LocalMachine, "", name);
  // With an empty key, both storing and reading a setting fail.
  ext_->SetLumenarRegKey("");
  EXPECT_FALSE(ext_->SetRegData("Greeting", "hello"));
  char buffer[16];
  EXPECT_FALSE(ext_->GetRegData("Greeting", buffer, sizeof(buffer)));
  // Creating the message sink must not write its logging switch at the root either.
  ErrorLogOutPut sink(engine_.get());
  std::string value;
  for (const char* name : names) {
    EXPECT_NE(vplat::regGetString(vplat::RegRoot::LocalMachine, "", name, value),
              vplat::RegResult::Ok)
        << name;
  }
}

TEST_F(EngineServicesTest, FlagsAndSimpleState) {
  EXPECT_EQ(ext_->GetInterfaceID(), 57);
  EXPECT_TRUE(engine_->GetGraphRunning());
  ext_->SetGraphRunning(false);
  EXPECT_FALSE(engine_->GetGraphRunning());
  EXPECT_FALSE(ext_->GetIfTrackChannelCalling());
  ext_->SetIfTrackChannelCalling(true);
  EXPECT_TRUE(ext_->GetIfTrackChannelCalling());
  int marker = 0;
  ext_->SetWindowHandle(&marker);
  // A null window handle is ignored, so the earlier one stays.
  ext_->SetWindowHandle(nullptr);  // ignored
  EXPECT_EQ(engine_->GetWindowHandle(), &marker);
  EXPECT_STREQ(engine_->GetEngineClassName(), "Vexilon Test Host");
  EXPECT_EQ(engine_->GetInstallDir(), InstallDir());
  EXPECT_NE(ext_->GetChannelPoolManagement(), nullptr);
}

TEST_F(EngineServicesTest, InstallDirAndKeyAreBounded) {
  const std::string longDir(450, 'i');
  // The 450 characters are cut to 299, and a null directory keeps the previous value.
  ext_->SetInstallDir(longDir.c_str());
  EXPECT_EQ(std::string(engine_->GetInstallDir()), std::string(299, 'i'));
  ext_->SetInstallDir(nullptr);
  EXPECT_EQ(std::string(engine_->GetInstallDir()), std::string(299, 'i'));
}

// Records each channel it is told about, in order.
class RecordingListener : public EngineListener {
 public:
  void OnAboutToReleaseChannel(Vlt_Channel* channel) override { heard.push_back(channel); }
  std::vector<Vlt_Channel*> heard;
};

TEST_F(EngineServicesTest, ListenersRegisterWithTheGlobalEngine) {
  TestGoodChannel* good = NewGood(nullptr);  // sets globalEngine to this engine
  ASSERT_EQ(globalEngine, engine_.get());
  {
    // Building a listener registers it with globalEngine, and destroying it unregisters it, so
    // both a and b hear this one release.
    RecordingListener a;
    RecordingListener b;
    engine_->AboutToReleaseChannel(good);
    EXPECT_EQ(a.heard, std::vector<Vlt_Channel*>{good});
    EXPECT_EQ(b.heard, std::vector<Vlt_Channel*>{good});
  }
  // Both unregistered themselves; a new one takes a freed entry and is called alone.
  RecordingListener c;
  engine_->AboutToReleaseChannel(good);
  // Only c hears this release, because a and b were destroyed at the end of the block.
  EXPECT_EQ(c.heard.size(), 1u);
  delete good;
}

}  // namespace
}  // namespace hosttest
