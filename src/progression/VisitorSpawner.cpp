#include "progression/VisitorSpawner.h"

#include "platform/core/TraceCall.h"

namespace kolibri {

void VisitorSpawner::Cheer() {
    TraceCall(*this, "Cheer");
}
void VisitorSpawner::Disbelief() {
    TraceCall(*this, "Disbelief");
}

}  // namespace kolibri
