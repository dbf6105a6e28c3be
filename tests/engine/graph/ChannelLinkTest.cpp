// Linking children into the flat child list: layouts, type acceptance, failures and queries.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "GraphFixture.h"

namespace graphtest {
namespace {

// Three declared positions, all accepting any type: 0 and 2 hold one child each in their own head
// entry, and 1 is variable, its children sitting in the flat list just before its head entry.
const std::vector<Position> kSingleVariableSingle = {
    {VLT_WILDCARD_GUID, true}, {VLT_WILDCARD_GUID, false}, {VLT_WILDCARD_GUID, true}};

struct LinkOp {
  char child;  // name of the child channel to link
  // Rank within a variable position. -1 appends, and a rank below the count replaces in place. A
  // rank above the count pads with empty entries. Single positions ignore it.
  int targetChannel;
  // Declared position to link into. -1, or a number past the declared positions, makes SetChild
  // pick a position by the child's type.
  int linkPosition;
  int expected;  // the flat index SetChild answers
};

struct LayoutCase {
  const char* name;
  std::vector<LinkOp> ops;
  // Expected flat list: a child's name, "H" plus a position number for a head holding no child, or
  // "-" for an empty entry.
  std::vector<std::string> layout;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ChannelLinkLayout : public GraphTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ChannelLinkLayout, SetChildBuildsTheFlatList) {
  const LayoutCase& c = GetParam();
  TestChannel* parent = Loose(kSingleVariableSingle, kTypeA, kTypeA, "parent");
  std::map<char, TestChannel*> children;
  for (const LinkOp& op : c.ops) {
    // Each letter gets one type-B channel, made on first use, so a repeated letter would link the
    // same channel again.
    if (children.count(op.child) == 0)
      children[op.child] = Loose({}, kTypeB, kTypeB, std::string(1, op.child).c_str());
    EXPECT_EQ(parent->SetChild(children[op.child], op.targetChannel, op.linkPosition), op.expected)
        << "linking " << op.child;
  }
  EXPECT_EQ(Layout(parent), c.layout);
  // No case in the table may produce any message, not even a user notice.
  EXPECT_TRUE(Messages().empty());
  // Offsets: every entry knows its own index.
  for (int i = 0; i < parent->GetChildCount(); ++i) EXPECT_EQ(parent->GetChildInfo(i)->index, i);
}

// Example, TargetBeyondCountInsertsEmpties: a and b fill ranks 0 and 1, so rank 5 leaves ranks 2
// to 4 empty. d lands at 1 + 5 = 6, one past position 0's head. In NoPositionLinksByType the first
// child takes single position 0 and the next two go to variable position 1.
const LayoutCase kLayoutCases[] = {
    {"EmptyPositions", {}, {"H0", "H1", "H2"}},
    {"AppendTwoToVariable", {{'a', -1, 1, 1}, {'b', -1, 1, 2}}, {"H0", "a", "b", "H1", "H2"}},
    {"ReplaceRankZeroInPlace",
     {{'a', -1, 1, 1}, {'b', -1, 1, 2}, {'c', 0, 1, 1}},
     {"H0", "c", "b", "H1", "H2"}},
    {"TargetBeyondCountInsertsEmpties",
     {{'a', -1, 1, 1}, {'b', -1, 1, 2}, {'d', 5, 1, 6}},
     {"H0", "a", "b", "-", "-", "-", "d", "H1", "H2"}},
    {"TargetEqualToCountAppends", {{'a', -1, 1, 1}, {'b', 1, 1, 2}}, {"H0", "a", "b", "H1", "H2"}},
    {"SinglePositionHoldsItsChildInTheHead", {{'x', -1, 0, 0}, {'z', -1, 2, 2}}, {"x", "H1", "z"}},
    {"SinglePositionReplaces", {{'x', -1, 0, 0}, {'y', 3, 0, 0}}, {"y", "H1", "H2"}},
    {"LaterPositionMovesDown", {{'a', -1, 1, 1}, {'z', -1, 2, 3}}, {"H0", "a", "H1", "z"}},
    {"NoPositionLinksByType",
     {{'a', -1, -1, 0}, {'b', -1, -1, 1}, {'c', -1, -1, 2}},
     {"a", "b", "c", "H1", "H2"}},
    {"PositionBeyondCountLinksByType", {{'a', 7, 9, 0}}, {"a", "H1", "H2"}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ChannelLinkLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

using ChannelLinkTest = GraphTest;

TEST_F(ChannelLinkTest, PositionQueriesFollowTheFlatList) {
  TestChannel* parent = Loose(kSingleVariableSingle);
  TestChannel* a = Loose({}, kTypeB, kTypeB, "a");
  TestChannel* b = Loose({}, kTypeB, kTypeB, "b");
  TestChannel* s = Loose({}, kTypeB, kTypeB, "s");
  parent->SetChild(a, -1, 1);
  parent->SetChild(b, -1, 1);
  parent->SetChild(s, -1, 2);

  // Position 0 has no child linked and 7 is not declared; both count 0.
  EXPECT_EQ(parent->GetChildLinkPositionCount(1), 2);
  EXPECT_EQ(parent->GetChildLinkPositionCount(0), 0);
  EXPECT_EQ(parent->GetChildLinkPositionCount(7), 0);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 0), a);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 1), b);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 2), nullptr);  // the head itself holds no child
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 3), nullptr);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, -1), nullptr);
  EXPECT_EQ(parent->GetChildFromLinkPosition(2, 0), s);
  EXPECT_EQ(parent->GetChildFromLinkPosition(5, 0), nullptr);
  // Flat index 1 (a) belongs to position 1 and index 4 (s) to position 2. Index 9 is past the five
  // entries, so the answer is -1.
  EXPECT_EQ(channelInternal->GetChildLinkPosition(parent, 1), 1);
  EXPECT_EQ(channelInternal->GetChildLinkPosition(parent, 4), 2);
  EXPECT_EQ(channelInternal->GetChildLinkPosition(parent, 9), -1);
}

TEST_F(ChannelLinkTest, AHighRankFillsItsGapInOneMove) {
  // Filling entry by entry and renumbering after each would take hours for this rank.
  constexpr int kRank = 1 << 17;
  TestChannel* parent = Loose(kSingleVariableSingle);
  TestChannel* a = Loose({}, kTypeB, kTypeB, "a");
  TestChannel* high = Loose({}, kTypeB, kTypeB, "high");
  parent->SetChild(a, -1, 1);
  // Position 0's head sits before the variable entries, so rank 131072 answers 1 + 131072 =
  // 131073.
  EXPECT_EQ(parent->SetChild(high, kRank, 1), 1 + kRank);
  // Rank 0 holds a, ranks 1 to kRank - 1 are empty and rank kRank holds high, giving kRank + 1
  // entries.
  ASSERT_EQ(parent->GetChildLinkPositionCount(1), kRank + 1);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 0), a);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 1), nullptr);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, kRank - 1), nullptr);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, kRank), high);
  // H0, the 131073 entries of position 1, H1 and H2 make 131076, which is kRank + 4.
  EXPECT_EQ(parent->GetChildCount(), kRank + 4);
  for (int i = 0; i < parent->GetChildCount(); ++i) ASSERT_EQ(parent->GetChildInfo(i)->index, i);
  EXPECT_EQ(parent->GetChildInfo(kRank + 1)->linkPosition, 1);
}

struct Acceptance {
  const char* name;
  GUID accepts;
  bool linked;
};

TEST_F(ChannelLinkTest, APositionAcceptsTheTypeItsBaseOrAnything) {
  // The child is of type X counting as Y.
  const Acceptance cases[] = {{"type", kTypeX, true},
                              {"base", kTypeY, true},
                              {"wildcard", VLT_WILDCARD_GUID, true},
                              {"other", kTypeB, false}};
  // Each case gets a fresh parent with one single position accepting only c.accepts.
  for (const Acceptance& c : cases) {
    // Cleared each round so that only this case's report is counted.
    recorder_.messages.clear();
    TestChannel* parent = Loose({{c.accepts, true}});
    TestChannel* child = Loose({}, kTypeX, kTypeY, "child");
    const int result = parent->SetChild(child, -1, 0);
    if (c.linked) {
      EXPECT_EQ(result, 0) << c.name;
      EXPECT_EQ(parent->GetChild(0), child) << c.name;
      EXPECT_TRUE(Messages().empty()) << c.name;
    } else {
      EXPECT_EQ(result, -1) << c.name;
      EXPECT_EQ(parent->GetChild(0), nullptr) << c.name;
      ASSERT_EQ(Messages().size(), 1u) << c.name;
      EXPECT_EQ(Messages()[0].type, VLT_MSG_USERINFO);
      EXPECT_EQ(Messages()[0].text,
                "This channel was unable to be linked. The type of the channel was not accepted at "
                "this link "
                "position");
    }
  }
}

TEST_F(ChannelLinkTest, FailuresReportThroughTheirSinks) {
  // Single type-B position 0 and variable type-B position 1.
  TestChannel* parent = Loose({{kTypeB, true}, {kTypeB, false}});
  TestChannel* child = Loose({}, kTypeB, kTypeB, "child");

  // A null child answers -1 and reports nothing.
  EXPECT_EQ(parent->SetChild(nullptr, -1, 0), -1);
  EXPECT_TRUE(Messages().empty());

  EXPECT_EQ(parent->SetChild(parent, -1, 0), -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].type, VLT_MSG_ERROR);
  EXPECT_EQ(Messages()[0].text, "SetChild channel==this");

  // A target below -1 is reported and the link goes ahead.
  recorder_.messages.clear();
  // Treated as appending: the child is the first entry of position 1, right after position 0's
  // head.
  EXPECT_EQ(parent->SetChild(child, -4, 1), 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].type, VLT_MSG_USERINFO);
  EXPECT_EQ(Messages()[0].text, "Vlt_Channel::SetChild targetChannel<-1 is out of range");

  // Linking by type with nothing accepting answers -1 without a message.
  recorder_.messages.clear();
  TestChannel* stranger = Loose({}, kTypeX, kTypeX, "stranger");
  EXPECT_EQ(parent->SetChild(stranger, -1, -1), -1);
  // Position 8 is undeclared and falls back to linking by type, which finds nothing for type X
  // either.
  EXPECT_EQ(parent->SetChild(stranger, -1, 8), -1);
  EXPECT_TRUE(Messages().empty());

  // A position whose head went missing.
  channelInternal->GetChildCreateType(parent, 0)->head = nullptr;
  EXPECT_EQ(parent->SetChild(child, -1, 0), -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].type, VLT_MSG_USERINFO);
  EXPECT_EQ(Messages()[0].text,
            "Vlt_Channel::SetChild childCreation->childInfo==NULL group not found?");
}

TEST_F(ChannelLinkTest, AnUndeclaredPositionBetweenDeclaredOnesIsReported) {
  TestChannel* parent = Loose();
  // Declaring indices 0 and 2 leaves index 1 undeclared, yet the count becomes 3.
  parent->SetChildCreateType(MakeCreation({VLT_WILDCARD_GUID, true}, 1), 0);
  parent->SetChildCreateType(MakeCreation({VLT_WILDCARD_GUID, true}, 2), 2);
  EXPECT_EQ(channelInternal->GetChildCreationCount(parent), 3);
  EXPECT_EQ(parent->SetChild(Loose({}, kTypeB, kTypeB), -1, 1), -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].type, VLT_MSG_USERINFO);
  EXPECT_EQ(Messages()[0].text, "Vlt_Channel::SetChild childCreation==NULL for this target type");
}

TEST_F(ChannelLinkTest, DeclaringPositions) {
  TestChannel* parent = Loose();
  ChildCreation cc = MakeCreation({kTypeB, true}, 5);
  // The flag is set to 9 only to show it is not kept: the stored copy reads 0.
  cc.createDefaultChild = 1;
  cc.flag = 9;
  cc.defaultChildType = kTypeX;
  std::memset(cc.linkName, 'n', sizeof(cc.linkName));  // not terminated: the copy keeps 98
  parent->SetChildCreateType(cc, 0);
  parent->SetChildCreateType(MakeCreation({kTypeA, false}, -1), 1);

  ChildCreation* stored = channelInternal->GetChildCreateType(parent, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->requestLink, 5);
  EXPECT_EQ(stored->flag, 0);
  EXPECT_EQ(stored->createDefaultChild, 1);
  EXPECT_EQ(std::string(stored->linkName), std::string(98, 'n'));
  EXPECT_TRUE(VltGuidEqual(stored->defaultChildType, kTypeX));
  EXPECT_EQ(stored->positionIndex, 0);
  ASSERT_NE(stored->head, nullptr);
  EXPECT_EQ(stored->head, parent->GetChildInfo(0));
  // Position 0 is single, so its head is entry 0. Position 1 is variable, and its head at entry 1
  // says so.
  EXPECT_EQ(stored->head->isHead, 1);
  EXPECT_EQ(stored->head->isVariable, 0);
  EXPECT_EQ(parent->GetChildInfo(1)->isVariable, 1);
  // Only indices 0 and 1 are declared, so index 2 has no creation.
  EXPECT_EQ(channelInternal->GetChildCreateType(parent, 2), nullptr);

  // A second position with the same request link is refused and the first one stays.
  parent->SetChildCreateType(MakeCreation({kTypeX, true}, 5), 2);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].type, VLT_MSG_ERROR);
  EXPECT_EQ(Messages()[0].text, "Can't add child creation with the same request link!");
  EXPECT_EQ(channelInternal->GetChildCreationCount(parent), 2);
  EXPECT_EQ(channelInternal->GetChildCreateType(parent, 0), stored);

  // Variable positions may share -1; a negative index declares nothing.
  parent->SetChildCreateType(MakeCreation({kTypeX, false}, -1), 2);
  parent->SetChildCreateType(MakeCreation({kTypeX, false}, -1), -1);
  // Only the index-2 declaration counts, taking the count from 2 to 3 with no new message.
  EXPECT_EQ(channelInternal->GetChildCreationCount(parent), 3);
  EXPECT_EQ(Messages().size(), 1u);

  // Dropping every position also empties the flat list, heads included.
  parent->SetChildCreationCount(0);
  EXPECT_EQ(channelInternal->GetChildCreationCount(parent), 0);
  EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST_F(ChannelLinkTest, NamesAreCutAt500Characters) {
  TestChannel* c = Loose();
  c->SetChannelName(std::string(600, 'x').c_str());
  EXPECT_EQ(std::string(c->GetChannelName()), std::string(500, 'x'));
  // A null name leaves the previous, already cut name in place.
  c->SetChannelName(nullptr);
  EXPECT_EQ(std::string(c->GetChannelName()), std::string(500, 'x'));
  c->SetChannelName("short");
  EXPECT_STREQ(c->GetChannelName(), "short");
}

TEST_F(ChannelLinkTest, RemovingChildrenKeepsHeads) {
  TestChannel* parent = Loose(kSingleVariableSingle);
  TestChannel* a = Loose({}, kTypeB, kTypeB, "a");
  TestChannel* b = Loose({}, kTypeB, kTypeB, "b");
  // The same channel may sit under several positions: a under 0 and 1, b under 1 and 2. The layout
  // becomes a, a, b, H1, b.
  parent->SetChild(a, -1, 0);
  parent->SetChild(a, -1, 1);
  parent->SetChild(b, -1, 1);
  parent->SetChild(b, -1, 2);

  // Index 2 holds b's entry in position 1. It becomes an empty entry instead of the list shifting
  // up, so b at index 4 keeps its index.
  parent->RemoveChild(2);
  EXPECT_EQ(Layout(parent), (std::vector<std::string>{"a", "a", "-", "H1", "b"}));
  // An index past the five entries; the test only needs the call to return.
  parent->RemoveChild(99);

  parent->RemoveChildren();
  EXPECT_EQ(Layout(parent), (std::vector<std::string>{"H0", "H1", "H2"}));
  EXPECT_EQ(parent->GetChildLinkPositionCount(1), 0);
  // The positions still work afterwards.
  EXPECT_EQ(parent->SetChild(b, -1, 1), 1);
  EXPECT_EQ(parent->GetChildFromLinkPosition(1, 0), b);
}

TEST_F(ChannelLinkTest, ChildrenByTypeGuidCountTypeAndBase) {
  TestChannel* parent = Loose({{VLT_WILDCARD_GUID, false}});
  TestChannel* x1 = Loose({}, kTypeX, kTypeY, "x1");
  TestChannel* b = Loose({}, kTypeB, kTypeB, "b");
  TestChannel* y = Loose({}, kTypeY, kTypeY, "y");
  TestChannel* x2 = Loose({}, kTypeX, kTypeY, "x2");
  // All four go to the one variable position, in this order, which fixes the order the type
  // queries answer in.
  for (TestChannel* c : {x1, b, y, x2}) parent->SetChild(c, -1, 0);

  struct Query {
    GUID type;
    int count;
    std::vector<Vlt_Channel*> nth;
  };
  // X matches x1 and x2 by type. Y matches x1 and x2 by base and y by type, in link order. Nothing
  // is of type A.
  const Query queries[] = {
      {kTypeX, 2, {x1, x2}}, {kTypeY, 3, {x1, y, x2}}, {kTypeB, 1, {b}}, {kTypeA, 0, {}}};
  for (const Query& q : queries) {
    EXPECT_EQ(parent->GetChildTypeCount(q.type), q.count);
    for (size_t n = 0; n < q.nth.size(); ++n)
      EXPECT_EQ(parent->GetChildFromLinkGuid(q.type, static_cast<int>(n)), q.nth[n]);
    // Asking for the match numbered by the count, one past the last, gives null.
    EXPECT_EQ(parent->GetChildFromLinkGuid(q.type, q.count), nullptr);
  }
}

}  // namespace
}  // namespace graphtest
