// The channel group in memory: slots, removal, transfer, release, running, parameters, public
// channels, requests and the failure reports of the file operations.
#include <string>
#include <vector>

#include "graph/GraphFixture.h"

namespace graphtest {
namespace {

// Builds groups on the GraphTest fixture. Add puts a channel into a group, and Slots reads the
// slot layout back as names, so a test can compare a whole layout in one check.
class ChannelGroupTest : public GraphTest {
 protected:
  // A channel with one variable position, added to the group.
  TestChannel* Add(Vlt_ChannelGroup* group, const char* name, GUID type = kTypeA) {
    // The channel's two type arguments are both the given type. It is created with new and never
    // deleted in these tests.
    auto* c = new TestChannel({{VLT_WILDCARD_GUID, false}}, type, type, name);
    group->AddChannel(c);
    return c;
  }

  // Lists every slot up to GetChannelCount and writes an empty slot as "-", so a removal shows up
  // as a hole rather than as a shorter list. For example, removing B from A, B, C gives {"A", "-",
  // "C"}.
  static std::vector<std::string> Slots(Vlt_ChannelGroup* group) {
    std::vector<std::string> out;
    for (int i = 0; i < group->GetChannelCount(); ++i)
      out.push_back(group->GetChannel(i) != nullptr ? group->GetChannel(i)->GetChannelName() : "-");
    return out;
  }
};

// Group a is built without an engine yet still reports engine_, the same engine that b is given
// explicitly.
TEST_F(ChannelGroupTest, ANewGroupStartsEmptyWithItsOwnIdentity) {
  Vlt_ChannelGroup a;
  Vlt_ChannelGroup b(engine_);
  EXPECT_EQ(a.GetEngineInterface(), engine_);
  EXPECT_EQ(a.GetChannelCount(), 0);
  EXPECT_EQ(a.GetGroupIndex(), -1);
  EXPECT_EQ(a.GetPoolNr(), -1);
  EXPECT_EQ(a.GetStartChannel(), 0);
  EXPECT_FALSE(a.GetReadOnly());
  EXPECT_FALSE(a.GetIfArrayGroup());
  EXPECT_FALSE(a.GetGroupIsProtected());
  GUID type = kTypeA;
  // A result of -1 means no type change has been recorded, and the out-parameter is overwritten
  // with the null GUID, replacing kTypeA.
  EXPECT_EQ(a.GetChannelTypeChangeSave(&type), -1);
  EXPECT_TRUE(VltGuidIsNull(type));
  // Every group gets a non-null GUID, and the two groups made here get different ones.
  EXPECT_FALSE(VltGuidIsNull(a.GetUniqueGroupGuid()));
  EXPECT_FALSE(VltGuidEqual(a.GetUniqueGroupGuid(), b.GetUniqueGroupGuid()));
}

TEST_F(ChannelGroupTest, ChannelsKeepTheirSlotsAndEmptySlotsAreReused) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* a = Add(&group, "A");
  TestChannel* b = Add(&group, "B");
  Add(&group, "C");
  // Add fills slot 0 first, and the channel records both its index and the group it belongs to.
  EXPECT_EQ(a->GetChannelIDIndexNr(), 0);
  EXPECT_EQ(b->GetChannelGroup(), &group);
  EXPECT_TRUE(group.RemoveChannel(b));
  // Removal leaves a hole instead of shifting C down, so C keeps index 2.
  EXPECT_EQ(Slots(&group), (std::vector<std::string>{"A", "-", "C"}));

  // The first empty slot is reused before the list grows, so D lands at index 1, not 3.
  TestChannel* d = Add(&group, "D");
  EXPECT_EQ(d->GetChannelIDIndexNr(), 1);
  EXPECT_EQ(Slots(&group), (std::vector<std::string>{"A", "D", "C"}));
  // Adding a channel that is already in the group returns its existing index and does not grow the
  // count.
  EXPECT_EQ(group.AddChannel(a), 0);  // already in: nothing changes
  EXPECT_EQ(group.GetChannelCount(), 3);

  // Indices out of range on either side fail and leave the slots untouched.
  EXPECT_FALSE(group.RemoveChannel(7));
  EXPECT_FALSE(group.RemoveChannel(-1));
  // The outsider is in no slot of this group, so both removal and the membership check fail for
  // it.
  TestChannel* outsider = Loose();
  EXPECT_FALSE(group.RemoveChannel(outsider));
  EXPECT_FALSE(group.GetIfChannelInGroup(outsider));
  EXPECT_FALSE(group.GetIfChannelInGroup(nullptr));
  EXPECT_TRUE(group.GetIfChannelInGroup(d));
  // Removing by index empties slot 0, and a second removal of the now empty slot fails.
  EXPECT_TRUE(group.RemoveChannel(0));
  EXPECT_FALSE(group.RemoveChannel(0));
}

TEST_F(ChannelGroupTest, RemovingAChannelClearsLinksToIt) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* a = Add(&group, "A");
  TestChannel* b = Add(&group, "B");
  TestChannel* c = Add(&group, "C");
  // SetChild appends, so a gets children B then C, and c gets B.
  a->SetChild(b, -1, 0);
  a->SetChild(c, -1, 0);
  c->SetChild(b, -1, 0);
  // Removing B clears the links to it in every remaining channel: both a and c show "-" where B
  // was, and a still links C.
  EXPECT_TRUE(group.RemoveChannel(1));
  EXPECT_EQ(Layout(a), (std::vector<std::string>{"-", "C", "H0"}));
  EXPECT_EQ(Layout(c), (std::vector<std::string>{"-", "H0"}));
}

TEST_F(ChannelGroupTest, TransferMovesTheChannelAndLeavesLinks) {
  Vlt_ChannelGroup source(engine_);
  Vlt_ChannelGroup target(engine_);
  Add(&target, "T0");
  TestChannel* a = Add(&source, "A");
  TestChannel* b = Add(&source, "B");
  a->SetChild(b, -1, 0);

  // TransferChannel takes the source slot index. B moves to the target's first free slot, index 1
  // after T0, and its group and index are updated to match.
  EXPECT_TRUE(source.TransferChannel(1, &target));
  EXPECT_EQ(Slots(&source), (std::vector<std::string>{"A", "-"}));
  EXPECT_EQ(Slots(&target), (std::vector<std::string>{"T0", "B"}));
  EXPECT_EQ(b->GetChannelGroup(), &target);
  EXPECT_EQ(b->GetChannelIDIndexNr(), 1);
  // Unlike a removal, a transfer leaves the links alone, so a still points at B in B's new group.
  EXPECT_EQ(a->GetInternalChild(0), b);

  // Slot 1 is now empty, 5 is out of range and the target is null, so each of these calls fails.
  EXPECT_FALSE(source.TransferChannel(1, &target));
  EXPECT_FALSE(source.TransferChannel(5, &target));
  EXPECT_FALSE(source.TransferChannel(0, nullptr));
  a->RemoveChild(0);  // the link would outlive B once the target group goes
}

TEST_F(ChannelGroupTest, ReleaseEmptiesEverySlotButKeepsTheCountAndIdentity) {
  Vlt_ChannelGroup group(engine_);
  Add(&group, "A");
  Add(&group, "B");
  Add(&group, "C");
  // The start channel, pool, file name and one parameter are set first, to show what Release
  // resets and what it keeps.
  group.SetStartChannel(2);
  group.SetPoolName("Pool");
  group.SetPoolNr(4);
  group.SetChannelGroupFileName("file.cgr");
  ParameterInterfaceInfo info;
  std::strcpy(info.name, "P");
  group.AddParameterInfo(info);
  const GUID guid = group.GetUniqueGroupGuid();

  group.Release();
  EXPECT_EQ(Slots(&group), (std::vector<std::string>{"-", "-", "-"}));
  // Release clears the start channel and the parameters but keeps the pool name and number, the
  // file name and the GUID.
  EXPECT_EQ(group.GetStartChannel(), 0);
  EXPECT_EQ(group.GetParameterCount(), 0);
  EXPECT_STREQ(group.GetPoolName(), "Pool");
  EXPECT_EQ(group.GetPoolNr(), 4);
  EXPECT_STREQ(group.GetChannelGroupFileName(), "file.cgr");
  EXPECT_TRUE(VltGuidEqual(group.GetUniqueGroupGuid(), guid));
  // After Release slot 0 is free again, so the next Add takes index 0 instead of appending at 3.
  EXPECT_EQ(Add(&group, "D")->GetChannelIDIndexNr(), 0);
}

// Writes, as it goes, what is still linked below it.
class DyingChannel : public TestChannel {
 public:
  DyingChannel(const char* name, std::vector<std::string>* log)
      : TestChannel({{VLT_WILDCARD_GUID, false}}, kTypeA, kTypeA, name), log_(log) {}
  // Logs the channel's name followed by each child position except the last one, writing "-" where
  // a position is empty.
  ~DyingChannel() override {
    std::string line = GetChannelName();
    for (int i = 0; i + 1 < GetChildCount(); ++i)
      line += std::string(" ") +
              (GetInternalChild(i) != nullptr ? GetInternalChild(i)->GetChannelName() : "-");
    log_->push_back(line);
  }

 private:
  // Not owned by the channel, so the log must outlive every channel that writes to it.
  std::vector<std::string>* log_;
};

TEST_F(ChannelGroupTest, ReleaseLeavesEachChannelTheLinksLaterSlotsStillHold) {
  std::vector<std::string> log;
  Vlt_ChannelGroup group(engine_);
  Vlt_ChannelGroup other(engine_);
  DyingChannel* c[4];
  for (int i = 0; i < 4; ++i) {
    // The channels are named A, B, C and D after the loop index.
    c[i] = new DyingChannel(std::string(1, static_cast<char>('A' + i)).c_str(), &log);
    group.AddChannel(c[i]);
  }
  group.RemoveChannel(2);  // an empty slot in between
  // The log is cleared after the removal so that only the lines written during Release are
  // checked.
  log.clear();
  TestChannel* stranger = Add(&other, "stranger");  // index 0 in another group
  c[0]->SetChild(c[1], -1, 0);
  c[0]->SetChild(c[3], -1, 0);
  c[1]->SetChild(c[0], -1, 0);
  c[1]->SetChild(c[3], -1, 0);
  c[3]->SetChild(c[1], -1, 0);
  c[3]->SetChild(stranger, -1, 0);  // matched by its index, as a removal notice would
  c[3]->SetChild(c[0], -1, 0);

  group.Release();
  // Release empties slots 0, 1 and 3 in that order. A dies first with both links intact ("A B D").
  // B has lost its link to A ("B - D"). D has lost B, A and the stranger, which shares A's index 0
  // ("D - - -"). So each channel keeps only the links that point to later slots.
  EXPECT_EQ(log, (std::vector<std::string>{"A B D", "B - D", "D - - -"}));
}

TEST_F(ChannelGroupTest, ChannelsStoredInSlotsDirectlyAreStillFound) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* a = Add(&group, "A");
  TestChannel* b = Add(&group, "B");
  auto* x = new TestChannel({}, kTypeA, kTypeA, "X");
  group.SetChannel(x, 3);  // stored as it is: X names no group and no slot
  // AddChannel finds X by scanning the slots, not from X's own record, and returns 3. Setting slot
  // 3 grew the list to four slots, leaving slot 2 empty.
  EXPECT_EQ(group.AddChannel(x), 3);
  EXPECT_TRUE(group.GetIfChannelInGroup(x));
  // C fills the hole at slot 2 that was left when slot 3 was set directly.
  EXPECT_EQ(Add(&group, "C")->GetChannelIDIndexNr(), 2);
  group.SetChannel(a, 5);  // in two slots: the first one counts
  EXPECT_EQ(group.AddChannel(a), 0);
  // Clearing slot 5 leaves the list at six slots.
  group.SetChannel(nullptr, 5);
  channelInternal->SetChannelIDIndexNr(b, 9);  // the record no longer names its slot
  // B's record says 9, but AddChannel still answers 1, the slot that B actually occupies.
  EXPECT_EQ(group.AddChannel(b), 1);
  EXPECT_TRUE(group.RemoveChannel(x));
  EXPECT_EQ(Slots(&group), (std::vector<std::string>{"A", "B", "C", "-", "-", "-"}));
  // B's record is restored before D is added, and D then takes slot 3, the first hole.
  channelInternal->SetChannelIDIndexNr(b, 1);
  EXPECT_EQ(Add(&group, "D")->GetChannelIDIndexNr(), 3);
}

TEST_F(ChannelGroupTest, TheStartChannelRunsOncePerCall) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* first = Add(&group, "first");
  TestChannel* second = Add(&group, "second");
  // A start channel of -1 runs the channel in slot 0.
  group.SetStartChannel(-1);
  group.CallStartChannel();
  EXPECT_EQ(first->calls, 1);
  group.SetStartChannel(1);
  group.CallStartChannel();
  EXPECT_EQ(second->calls, 1);
  // Slot 1 is emptied while it is still the start channel.
  group.RemoveChannel(1);
  const int before = group.GetTreeCalculateCount();
  group.CallStartChannel();  // an empty slot runs nothing, but the pass still counts
  EXPECT_EQ(group.GetTreeCalculateCount(), before + 1);
  EXPECT_EQ(first->calls, 1);
}

TEST_F(ChannelGroupTest, TreeCountAddsTheEnginesCountAndWrapsAfter30000) {
  Vlt_ChannelGroup group(engine_);
  engine_->SetTreeCalculateCount(0);
  // The group's own count starts at -1, and the engine's count of 0 is added to it.
  EXPECT_EQ(group.GetTreeCalculateCount(), -1);
  std::vector<int> seen;
  for (int i = 1; i <= 30003; ++i) {
    group.IncreaseTreeCount();
    if (i <= 2 || i >= 30000) seen.push_back(group.GetTreeCalculateCount());
  }
  // After i increases the group's count is i - 1, up to 30000 at i = 30001. The next increase
  // wraps it to 0, so the checked values are 0, 1, 29999, 30000, 0 and 1.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 29999, 30000, 0, 1}));
  engine_->SetTreeCalculateCount(100);
  // With the group's own count at 1 and the engine's at 100, the answer is 101, because the sum is
  // taken at each read.
  EXPECT_EQ(group.GetTreeCalculateCount(), 101);
}

TEST_F(ChannelGroupTest, ParameterSlotsAreReusedAndNamesCut) {
  Vlt_ChannelGroup group(engine_);
  ParameterInterfaceInfo p0, p1, p2;
  std::strcpy(p0.name, "zero");
  p0.type = kTypeA;
  std::strcpy(p1.name, "one");
  p1.type = kTypeB;
  std::memset(p2.name, 'n', sizeof(p2.name));  // 40 characters, unterminated
  p2.type = kTypeX;
  EXPECT_EQ(group.AddParameterInfo(p0), 0);
  EXPECT_EQ(group.AddParameterInfo(p1), 1);

  // Removing slot 0 blanks the entry, giving an empty name and a null type, but the count stays at
  // 2.
  group.RemoveParameterInfo(0);
  EXPECT_EQ(group.GetParameterCount(), 2);
  ParameterInterfaceInfo empty = group.GetParameterInfo(0);
  EXPECT_STREQ(empty.name, "");
  EXPECT_TRUE(VltGuidIsNull(empty.type));
  // The blank slot is reused, so p2 goes to index 0, and its 40 unterminated characters are stored
  // as 39 plus a terminator.
  EXPECT_EQ(group.AddParameterInfo(p2), 0);
  EXPECT_EQ(std::string(group.GetParameterInfo(0).name), std::string(39, 'n'));
  EXPECT_TRUE(VltGuidEqual(group.GetParameterInfo(0).type, kTypeX));

  // Removing the last entry does shrink the list, from 2 to 1, and an index out of range is
  // ignored.
  group.RemoveParameterInfo(1);
  EXPECT_EQ(group.GetParameterCount(), 1);
  group.RemoveParameterInfo(5);
  EXPECT_EQ(group.GetParameterCount(), 1);

  // A name of 45 characters keeps its first 39; SetParameterInfo extends the list.
  ParameterInterfaceInfo longName;
  std::string text(45, 'q');
  // Copies only as many bytes as the name field holds, so this name is also unterminated.
  std::memcpy(longName.name, text.data(), sizeof(longName.name));
  // Index 3 on a list of one grows it to four entries, and the entries in between come back blank.
  group.SetParameterInfo(longName, 3);
  EXPECT_EQ(group.GetParameterCount(), 4);
  EXPECT_EQ(std::string(group.GetParameterInfo(3).name), std::string(39, 'q'));
  EXPECT_STREQ(group.GetParameterInfo(2).name, "");
  // A negative index returns a blank entry instead of failing.
  EXPECT_STREQ(group.GetParameterInfo(-1).name, "");
}

TEST_F(ChannelGroupTest, ChannelsByName) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* unnamed = new TestChannel();
  // An unnamed channel sits in slot 0, so the name search has to pass over it.
  group.AddChannel(unnamed);
  TestChannel* lamp = Add(&group, "Lamp");
  Add(&group, "LAMP");
  // Matching ignores case and returns the first match in slot order: "lamp" finds Lamp in slot 1
  // before LAMP in slot 2.
  EXPECT_EQ(group.GetChannel("lamp"), lamp);
  // A prefix of a name does not match.
  EXPECT_EQ(group.GetChannel("Lam"), nullptr);
  EXPECT_EQ(group.GetChannel(static_cast<const char*>(nullptr)), nullptr);
}

TEST_F(ChannelGroupTest, PublicChannelsMatchPoolAndName) {
  Vlt_ChannelGroup group(engine_);
  group.SetPoolName("Scene");
  group.SetPoolNr(2);
  Add(&group, "Light");  // not public
  // The 85-character name is longer than the part of it that the call info can hold.
  TestChannel* light = Add(&group, std::string(85, 'x').c_str());
  light->SetChannelInterfaceType(VCO_PUBLIC);

  PublicCallInfo info;
  std::memset(info.channelName, 'x', 79);
  info.channelName[79] = '\0';
  // Pool names are compared ignoring case, so "SCENE" matches "Scene".
  std::strcpy(info.poolName, "SCENE");
  info.poolNr = 2;
  EXPECT_EQ(group.GetPublicChannel(&info), light);  // compared on 79 characters
  // The pool number must match as well.
  info.poolNr = 1;
  EXPECT_EQ(group.GetPublicChannel(&info), nullptr);
  info.poolNr = 2;
  std::strcpy(info.poolName, "Other");
  EXPECT_EQ(group.GetPublicChannel(&info), nullptr);
  std::strcpy(info.poolName, "Scene");
  std::strcpy(info.channelName, "Light");
  // Light is in the group but is not public, so it is not found.
  EXPECT_EQ(group.GetPublicChannel(&info), nullptr);
  EXPECT_EQ(group.GetPublicChannel(nullptr), nullptr);
  EXPECT_FALSE(group.CheckDuplicatePublicChannelName(nullptr));
}

TEST_F(ChannelGroupTest, RequestsLinkTheirTargetOnce) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* requester = Add(&group, "requester");
  Add(&group, "other");
  TestChannel* target = Add(&group, "target");
  // A pending link at the requester for index 2 is what lets a request for index 2 be served.
  channelInternal->AddPendingLink(requester, 2, -1, 0);
  group.AddChannelRequest({2, -1, requester, -1});
  group.AddChannelRequest({1, 1, requester, 0});  // not pending at the requester: stays

  // The request for index 1 finds no matching pending link at the requester, so nothing is linked
  // and the request is kept.
  group.CheckRequestListForIndex(1);
  EXPECT_EQ(Layout(requester), (std::vector<std::string>{"H0"}));
  // Target, in slot 2, is linked into the requester and that request is used up.
  group.CheckRequestListForIndex(2);
  EXPECT_EQ(Layout(requester), (std::vector<std::string>{"target", "H0"}));
  // The request is gone: a new pending link for the same target waits for a new request.
  channelInternal->AddPendingLink(requester, 2, -1, 0);
  group.CheckRequestListForIndex(2);
  EXPECT_EQ(Layout(requester), (std::vector<std::string>{"target", "H0"}));
  // The waiting request of index 1 still links once its record is pending.
  channelInternal->AddPendingLink(requester, 1, 1, 0);
  group.CheckRequestListForIndex(1);
  EXPECT_EQ(Layout(requester), (std::vector<std::string>{"target", "other", "H0"}));
  // None of these steps reports a message.
  EXPECT_TRUE(Messages().empty());
  (void)target;
}

TEST_F(ChannelGroupTest, RequestsOfARemovedChannelGoWithIt) {
  Vlt_ChannelGroup group(engine_);
  TestChannel* requester = Add(&group, "requester");
  TestChannel* keeper = Add(&group, "keeper");
  Add(&group, "target");
  channelInternal->AddPendingLink(requester, 2, -1, 0);
  channelInternal->AddPendingLink(keeper, 2, -1, 0);
  group.AddChannelRequest({2, -1, requester, -1});
  group.AddChannelRequest({2, -1, keeper, -1});
  // Removing the requester drops its request, while the keeper's request for the same index is
  // still served.
  group.RemoveChannel(requester);
  group.CheckRequestListForIndex(2);
  EXPECT_EQ(Layout(keeper), (std::vector<std::string>{"target", "H0"}));
}

TEST_F(ChannelGroupTest, TypeChangeOnSaveIsRecordedAndAnnounced) {
  Vlt_ChannelGroup group(engine_);
  // Recording a type change also sends a message box that carries the index.
  group.SetChannelTypeChangeSave(4, kTypeB);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].type, VLT_MSG_MESSAGEBOX);
  EXPECT_EQ(Messages()[0].text, "SetChannelTypeChangeSave 4");
  GUID type = VLT_NULL_GUID;
  EXPECT_EQ(group.GetChannelTypeChangeSave(&type), 4);
  EXPECT_TRUE(VltGuidEqual(type, kTypeB));
  // A null out-parameter is accepted, and the index is still returned.
  EXPECT_EQ(group.GetChannelTypeChangeSave(nullptr), 4);
}

TEST_F(ChannelGroupTest, FilesThatCannotBeOpenedAreReported) {
  Vlt_ChannelGroup group(engine_);
  // Null names and a null buffer are refused without any report.
  EXPECT_FALSE(group.LoadChannelGroupFromFile(nullptr, false));
  EXPECT_FALSE(group.SaveChannelGroup(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(group.LoadChannelGroupFromBuffer(nullptr, 0, nullptr, false));
  EXPECT_TRUE(Messages().empty());

  // This engine has no file plug-ins: the file facades report that first, then the group.
  EXPECT_FALSE(group.LoadChannelGroupFromFile("missing.cgr", true));
  // The first message is the facade's own report and is not checked here.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].type, VLT_MSG_USERERROR);
  EXPECT_EQ(Messages()[1].text,
            "The following channel group file could not be loaded: missing.cgr");

  recorder_.messages.clear();
  // Read-only does not stop the save from being tried: a warning comes first, and then the failed
  // attempt is reported as an error.
  group.SetReadOnly(true);
  EXPECT_FALSE(group.SaveChannelGroup("out.cgr"));
  ASSERT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages()[1].type, VLT_MSG_USERWARNING);
  EXPECT_EQ(Messages()[1].text,
            "This channel group was loaded as a read-only file. The program will try to save it, "
            "but this might "
            "fail: out.cgr");
  EXPECT_EQ(Messages()[2].type, VLT_MSG_ERROR);
  EXPECT_EQ(Messages()[2].text, "Couldn't create channel group file: out.cgr");
}

TEST_F(ChannelGroupTest, ParentWindowFallsBackToTheEngines) {
  Vlt_ChannelGroup group(engine_);
  int engineWindow = 0, ownWindow = 0;
  engine_->GetExt()->SetWindowHandle(&engineWindow);
  // Without a window of its own, the group answers the handle set on the engine's extension.
  EXPECT_EQ(group.GetParentWindow(), &engineWindow);
  group.SetParentWindow(&ownWindow);
  EXPECT_EQ(group.GetParentWindow(), &ownWindow);
}

TEST_F(ChannelGroupTest, InterfaceChangesDropTheCallersPositions) {
  // Both groups are made through the engine, so that the callers can find Target by name.
  Vlt_ChannelGroup* target = engine_->CreateNewGroup("Target", false, 0);
  Vlt_ChannelGroup* callers = engine_->CreateNewGroup("Callers", false, 0);
  ParameterInterfaceInfo p;
  std::strcpy(p.name, "P");
  target->AddParameterInfo(p);
  target->AddParameterInfo(p);

  std::vector<TestChannel*> calls;
  // Two public calls to Light are made: one names the pool "target" in lower case, the other names
  // a pool that does not exist.
  for (const char* pool : {"target", "elsewhere"}) {
    auto* call = new TestChannel({}, kTypeA, kTypeA, "call");
    callers->AddChannel(call);
    call->SetChannelInterfaceType(VCO_PUBLICCALL);
    PublicCallInfo info;
    std::strcpy(info.channelName, "Light");
    std::strcpy(info.poolName, pool);
    info.autoLoadGroup = 0;
    channelInternal->SetPublicCallInfo(call, info);
    // Each call gets one argument channel as its child.
    call->SetChild(Add(callers, "arg"), -1, 0);
    calls.push_back(call);
  }
  // Changing Target's parameters drops every child of the call whose pool matches Target ignoring
  // case. The other call keeps its two positions.
  target->RemoveParameterInfo(0);
  EXPECT_EQ(calls[0]->GetChildCount(), 0);
  EXPECT_EQ(calls[1]->GetChildCount(), 2);

  // With a channel given, only calls bound to that channel are dropped.
  calls[0]->SetChild(Add(callers, "arg2"), -1, 0);
  TestChannel* unrelated = Add(target, "unrelated");
  // Unrelated is not the channel that the call names, so the call keeps its children.
  callers->CheckInterfaceChange("Target", unrelated);
  EXPECT_EQ(calls[0]->GetChildCount(), 2);
  // A null name and a null channel drop nothing.
  callers->CheckInterfaceChange(nullptr, nullptr);
  EXPECT_EQ(calls[0]->GetChildCount(), 2);
}

}  // namespace
}  // namespace graphtest
