// Registers the test component types under the names the test scenes use.
#include "support/TestComponents.h"

namespace kolibri::test {

void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Add<Recorder>("Recorder");
    registry.Add<Scripted>("Scripted");
    registry.Add<Tuning>("Tuning");
    registry.Add<Linker>("Linker");
    registry.Add<Listener>("Listener");
    registry.Add<Deaf>("Deaf");
}

}  // namespace kolibri::test
