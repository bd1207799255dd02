// The UI fixture's scene loading and layout lookups.
#include "platform/ui/UiFixture.h"

#include <stdexcept>

namespace kolibri::test {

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

}  // namespace kolibri::test
