// Finding components by type id: exact types, a base type that a derived component declares, types that
// are not registered, and a check over every type the game registers that no derivation goes undeclared.
#include <gtest/gtest.h>

#include <stdexcept>

#include "frontend/GameSetup.h"
#include "platform/core/ComponentRegistry.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

namespace {
class Shape : public Component {
  public:
    template <class F>
    void Fields(F&) {}
};
class Circle : public Shape {
  public:
    using BaseComponent = Shape;
};
class Dot : public Circle {
  public:
    using BaseComponent = Circle;
};
class Unregistered : public Component {
  public:
    template <class F>
    void Fields(F&) {}
};
// A base class that is looked up for its subclasses says so once, for all of them.
class Adapter : public Component {
  public:
    using BaseComponent = Adapter;
    template <class F>
    void Fields(F&) {}
};
class OneAdapter : public Adapter {};
// Derives from a registered type without saying so: lookups of Shape would miss it.
class Blob : public Shape {};

// "Derived < Base" for every registered pair where the RTTI sees a derivation the type ids do not.
std::vector<std::string> UndeclaredDerivations(const ComponentRegistry& registry) {
    std::vector<std::string> found;
    const auto types = registry.Types();
    for (const ComponentType* derived : types) {
        const auto probe = derived->create();
        for (const ComponentType* base : types)
            if (base != derived && base->derives(*probe) && !derived->Is(base->id))
                found.push_back(derived->name + " < " + base->name);
    }
    return found;
}
}  // namespace

class ComponentLookup : public EngineFixture {
  protected:
    ComponentLookup() {
        engine->Registry().Add<Shape>("Shape");
        engine->Registry().Add<Circle>("Circle");
        engine->Registry().Add<Dot>("Dot");
        engine->Registry().Add<OneAdapter>("OneAdapter");
    }
};

TEST_F(ComponentLookup, FindsTheFirstComponentOfTheExactTypeAmongOthers) {
    Object& o = Spawn("Thing");
    Tuning& tuning = o.AddComponent<Tuning>();
    EXPECT_EQ(o.GetComponent<Tuning>(), &tuning);
    EXPECT_NE(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.GetComponent<Linker>(), nullptr);
    const Object& constant = o;
    EXPECT_EQ(constant.GetComponent<const Tuning>(), &tuning);
}

TEST_F(ComponentLookup, ALookupOfADeclaredBaseFindsTheDerivedComponentButNotTheOtherWayRound) {
    Object& dotted = TheScene().CreateObject("Dotted");
    Dot& dot = dotted.AddComponent<Dot>();
    EXPECT_EQ(dotted.GetComponent<Shape>(), &dot);
    EXPECT_EQ(dotted.GetComponent<Circle>(), &dot);
    EXPECT_EQ(dotted.GetComponent<Dot>(), &dot);

    Object& plain = TheScene().CreateObject("Plain");
    plain.AddComponent<Shape>();
    EXPECT_EQ(plain.GetComponent<Circle>(), nullptr);
    EXPECT_EQ(TheScene().FindComponent<Circle>(), &dot);
}

TEST_F(ComponentLookup, ABaseThatDeclaresItselfIsFoundThroughItsSubclasses) {
    Object& o = TheScene().CreateObject("Network");
    OneAdapter& one = o.AddComponent<OneAdapter>();
    EXPECT_EQ(o.GetComponent<Adapter>(), &one);
    EXPECT_EQ(o.GetComponent<OneAdapter>(), &one);
}

TEST_F(ComponentLookup, AddingATypeNobodyRegisteredIsAProgrammingError) {
    EXPECT_THROW(TheScene().CreateObject("Odd").AddComponent<Unregistered>(), std::logic_error);
}

TEST_F(ComponentLookup, RegisteringATypeAgainUnderItsNameChangesNothingButUnderAnotherNameIsAnError) {
    const ComponentType* shape = engine->Registry().Find("Shape");
    engine->Registry().Add<Shape>("Shape");
    EXPECT_EQ(engine->Registry().Find("Shape"), shape);
    EXPECT_THROW(engine->Registry().Add<Shape>("Form"), std::logic_error);
    EXPECT_THROW(engine->Registry().Add<Unregistered>("Shape"), std::logic_error);
}

TEST_F(ComponentLookup, AnUndeclaredDerivationBetweenRegisteredTypesIsFound) {
    EXPECT_TRUE(UndeclaredDerivations(engine->Registry()).empty());
    engine->Registry().Add<Blob>("Blob");
    EXPECT_EQ(UndeclaredDerivations(engine->Registry()), std::vector<std::string>{"Blob < Shape"});
}

TEST(ComponentTypes, EveryGameTypeThatDerivesFromAnotherRegisteredTypeDeclaresIt) {
    Engine engine(KOLIBRI_ASSETS_DIR);
    ConfigureGame(engine);
    EXPECT_GT(engine.Registry().Types().size(), 20u);
    EXPECT_EQ(UndeclaredDerivations(engine.Registry()), std::vector<std::string>{})
        << "say so with `using BaseComponent = ...;`, or lookups of the base type miss the derived one";
}

}  // namespace kolibri::test
