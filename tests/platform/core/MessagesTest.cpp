// Messages by method name: Send reaches the object's components that list the method, Broadcast also its
// active children; arguments are converted to the method's parameter type; each message is traced.
#include <gtest/gtest.h>

#include "platform/core/Messages.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

// Sends messages to objects built in the fixture's scene and reads what their Listener components
// recorded: the last argument in got, the number of calls in pings. The parameterized cases cover
// argument conversion, the others who is reached and what is traced. Components are attached and
// switched off before the message goes out, since delivery depends on the state of the tree at
// that moment.
class MessagesTest : public EngineFixture {
  protected:
    Listener& Listening(Object& o) { return o.AddComponent<Listener>(); }
};

struct ArgCase {
    const char* name;
    const char* method;
    MsgArg sent;
    MsgArg received;
};

// Takes its parameter through WithParamInterface because the engine fixture is already a test
// class; TestWithParam would bring in a second testing::Test base.
class MessageArguments : public MessagesTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(MessageArguments, AreConvertedToTheParameterType) {
    const ArgCase& c = GetParam();
    Object& target = TheScene().CreateObject("Target");
    Listener& listener = Listening(target);
    Send(target, c.method, c.sent);
    EXPECT_EQ(listener.got, c.received);
}

// The sender's type need not match: the method's parameter decides. For a bool the texts "true"
// and "1" and a nonzero number give true, and for text a missing argument gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Conversions, MessageArguments,
    ::testing::Values(ArgCase{"IntToInt", "SetCount", 3, 3},
                      ArgCase{"TextToInt", "SetCount", std::string("42"), 42},
                      ArgCase{"BoolToInt", "SetCount", true, 1}, ArgCase{"IntToFloat", "SetSpeed", 2, 2.0f},
                      ArgCase{"TextToFloat", "SetSpeed", std::string("0.25"), 0.25f},
                      ArgCase{"TextTrueToBool", "SetFlag", std::string("true"), true},
                      ArgCase{"TextOneToBool", "SetFlag", std::string("1"), true},
                      ArgCase{"TextFalseToBool", "SetFlag", std::string("false"), false},
                      ArgCase{"NonZeroIntToBool", "SetFlag", 5, true},
                      ArgCase{"ZeroIntToBool", "SetFlag", 0, false},
                      ArgCase{"TextToText", "SetLabel", std::string("Hello"), std::string("Hello")},
                      ArgCase{"NoArgumentToText", "SetLabel", MsgArg{}, std::string()}),
    CaseName());

TEST_F(MessagesTest, SendReachesOnlyTheObjectsComponentsThatListTheMethod) {
    Object& root = TheScene().CreateObject("Root");
    Listener& first = Listening(root);
    // Two listeners on one object: Send must reach both, not stop at the first match.
    Listener& second = Listening(root);
    Deaf& deaf = root.AddComponent<Deaf>();
    Listener& kid = Listening(TheScene().CreateObject("Kid", &root));

    Send(root, "Ping");
    EXPECT_EQ(first.pings, 1);
    EXPECT_EQ(second.pings, 1);
    EXPECT_EQ(deaf.pings, 0) << "a method outside the table is not reachable by name";
    EXPECT_EQ(kid.pings, 0);

    Send(root, "NoSuchMethod", 1);  // nobody listens: nothing happens, nothing throws
    EXPECT_EQ(first.got, MsgArg{});
}

TEST_F(MessagesTest, BroadcastReachesActiveChildrenAtEveryDepthAndSkipsDisabledOnes) {
    Object& root = TheScene().CreateObject("Root");
    Object& kid = TheScene().CreateObject("Kid", &root);
    Object& grandchild = TheScene().CreateObject("Grandchild", &kid);
    Object& hidden = TheScene().CreateObject("Hidden", &root);
    Listener& atRoot = Listening(root);
    Listener& atKid = Listening(kid);
    // Shares its object with atKid, which shows that a disabled component is skipped by itself,
    // without silencing its neighbours.
    Listener& disabled = Listening(kid);
    Listener& atGrandchild = Listening(grandchild);
    Listener& atHidden = Listening(hidden);
    disabled.SetEnabled(false);
    // Switches off the object, not its listener, which stays enabled and is still skipped.
    hidden.SetActive(false);

    Broadcast(root, "Ping");
    EXPECT_EQ(atRoot.pings, 1);
    EXPECT_EQ(atKid.pings, 1);
    EXPECT_EQ(atGrandchild.pings, 1);
    EXPECT_EQ(disabled.pings, 0);
    EXPECT_EQ(atHidden.pings, 0);
}

TEST_F(MessagesTest, EachSendOrBroadcastWritesOneMsgLineWithTheTargetPath) {
    Object& root = TheScene().CreateObject("Canvas");
    Object& kid = TheScene().CreateObject("Pause button", &root);
    Listening(kid);
    Send(kid, "Ping");
    Broadcast(root, "SetFlag", true);
    const auto lines = Events("msg");
    // Broadcast reaches the kid as well as the root, yet two calls give two lines: the trace
    // counts calls, not receivers. A line holds the path of the object the call was made on, so
    // the broadcast shows "Canvas" only.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["obj"], "Canvas/Pause button");
    EXPECT_EQ(lines[0]["method"], "Ping");
    EXPECT_EQ(lines[1]["obj"], "Canvas");
    EXPECT_EQ(lines[1]["method"], "SetFlag");
}

}  // namespace kolibri::test
