// The registered instance of a component type: the first one claims it and lives across scene loads, a copy
// made by entering its scene again goes away, and the instance never outlives its component.
#include <gtest/gtest.h>

#include "platform/core/Singleton.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

namespace {
class Solo : public Component, public Singleton<Solo> {
  public:
    template <class F>
    void Fields(F&) {}
    void Awake() override { KeepOnlyOne(); }
    void Start() override { Claim(); }
    void OnDestroy() override { Release(); }
};
}  // namespace

class Singletons : public EngineFixture {
  protected:
    Singletons() {
        engine->Registry().Add<Solo>("Solo");
        WriteScene("Home", R"({"objects": [{"name": "Solo", "components": [{"type": "Solo"}]}]})");
        WriteScene("Away", R"({"objects": [{"name": "Other"}]})");
    }
};

TEST_F(Singletons, TheFirstClaimsTheInstanceAndACopyFromTheSameSceneEnteredAgainGoesAway) {
    EXPECT_EQ(Solo::instance, nullptr);
    Load("Home");
    Step();
    Solo* first = Solo::instance;
    ASSERT_NE(first, nullptr);
    Load("Away");
    Step();
    EXPECT_EQ(Solo::instance, first) << "kept across the load";
    Load("Home");
    Step(2);
    EXPECT_EQ(Solo::instance, first);
    int solos = 0;
    for (const auto& o : TheScene().Objects()) solos += o->GetComponent<Solo>() != nullptr;
    EXPECT_EQ(solos, 1) << "the copy destroyed itself";
}

TEST_F(Singletons, TheInstanceIsClearedWhenItsObjectIsDestroyedOrTheEngineGoesAway) {
    Load("Home");
    Step();
    TheScene().Destroy(Find("Solo"));
    Step();
    EXPECT_EQ(Solo::instance, nullptr);
    Load("Home");
    Step();
    ASSERT_NE(Solo::instance, nullptr);
    engine.reset();
    EXPECT_EQ(Solo::instance, nullptr);
}

}  // namespace kolibri::test
