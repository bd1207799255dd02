// References to objects and components expire when their object is destroyed, not before.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace kolibri::test {

using ObjectReferences = EngineFixture;

TEST_F(ObjectReferences, ExpireAtTheEndOfTheFrameInWhichTheirObjectIsDestroyed) {
    WriteScene("Court", R"({"objects": [
        {"name": "Court", "children": [{"name": "Net", "components": [{"type": "Tuning"}]}]},
        {"name": "Umpire", "components": [{"type": "Linker", "target": "Court/Net", "tuning": "Court/Net"}]}]})");
    engine->Scenes().LoadNow("Court");
    Step();
    // Bound while the object exists, so that its address can be compared later and fromCode can be
    // set without any path.
    Object& net = Find("Court/Net");
    const Linker& linker = Get<Linker>("Umpire");
    Ref<Object> fromCode = &net;
    ASSERT_TRUE(linker.target && linker.tuning && fromCode);

    // The references point at the child Net, yet only its parent is destroyed, so their expiry
    // also shows that destruction reaches the whole subtree.
    TheScene().Destroy(Find("Court"));
    EXPECT_EQ(linker.target.Get(), &net) << "the object lives until the end of the frame";
    // This step ends the frame. From here on net refers to a destroyed object and must not be
    // used, so the checks below go through the references alone.
    Step();
    EXPECT_FALSE(linker.target);
    EXPECT_EQ(linker.target.Get(), nullptr);
    EXPECT_EQ(linker.tuning.Get(), nullptr);
    EXPECT_FALSE(fromCode);
    EXPECT_EQ(linker.target.Path(), "Court/Net") << "the path stays for the inspector";

    TheScene().CreateObject("Court");
    EXPECT_FALSE(linker.target) << "a new object of the same name is another object";
}

}  // namespace kolibri::test
