// The particle component on an engine: effects are only ever seen, so a run that draws nothing (headless)
// does not simulate them, and one that draws does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/Particles.h"
#include "support/EngineFixture.h"

namespace kolibri::test {
namespace {

class ParticlesOnAnEngine : public EngineFixture {
  protected:
    ParticlesOnAnEngine() : EngineFixture(GameAssets()) {}

    Particles& Dust() {
        Object& o = engine->GetScene().CreateUnbuilt("Dust", nullptr);
        o.AddComponent<Particles>().preset = "dust";
        engine->GetScene().Build(o);
        return *o.GetComponent<Particles>();
    }
    static std::size_t Shown(const Particles& p) {
        std::vector<render::Billboard> out;
        p.AppendBillboards(out);
        return out.size();
    }
};

TEST_F(ParticlesOnAnEngine, AreSimulatedOnlyWhileTheFramesAreDrawn) {
    Particles& dust = Dust();
    ASSERT_TRUE(dust.IsPlaying());
    Step(30);
    EXPECT_EQ(Shown(dust), 0u) << "nothing draws a headless run";

    engine->SetDrawn(true);
    Step(30);
    EXPECT_GT(Shown(dust), 0u);
    EXPECT_TRUE(dust.IsPlaying());
}

}  // namespace
}  // namespace kolibri::test
