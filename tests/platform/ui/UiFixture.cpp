// The UI fixture's scene loading and layout lookups.
#include "platform/ui/UiFixture.h"

#include <stdexcept>
#include <utility>

namespace kolibri::test {

// Loads a JSON list of objects as the scene "Ui", then lays out the current scene and finds nodes
// by object path, throwing when an object has no node.
void UiFixture::LoadObjects(const std::string& objectsJson) {
    WriteScene("Ui", R"({"objects": )" + objectsJson + "}");
    Load("Ui");
}

UiLayout UiFixture::Layout(glm::vec2 screen) {
    return UiLayout::Compute(TheScene(), screen);
}

const UiNode& UiFixture::NodeOf(const UiLayout& layout, const std::string& path) {
    const UiNode* n = layout.Find(Find(path));
    if (!n) throw std::runtime_error("not laid out: " + path);
    return *n;
}

UiNode UiFixture::NodeOf(UiLayout&& layout, const std::string& path) {
    // Being a named const object, this selects the other overload, not this one again.
    const UiLayout kept = std::move(layout);
    return NodeOf(kept, path);
}

}  // namespace kolibri::test
