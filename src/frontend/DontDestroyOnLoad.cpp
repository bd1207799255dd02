/*
 * Hands its own object to the scene's keep-alive call as it awakes.
 */
#include "frontend/DontDestroyOnLoad.h"

#include "platform/core/Scene.h"

namespace kolibri {

void DontDestroyOnLoad::Awake() {
    GetScene().DontDestroyOnLoad(GetObject());
}

}  // namespace kolibri
