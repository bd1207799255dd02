/*
 * Enters the frontend's component classes in the registry it is given, each under a text name. The
 * function keeps no state of its own and only fills the caller's registry. The includes supply the
 * class definitions that the calls name, so a new component needs both its header and an Add line
 * here.
 */
#include "frontend/FrontendComponents.h"

#include "frontend/AccountInfo.h"
#include "frontend/AdLoader.h"
#include "frontend/AddFriendScript.h"
#include "frontend/CloseButton.h"
#include "frontend/CustomButton.h"
#include "frontend/DontDestroyOnLoad.h"
#include "frontend/ItemDescription.h"
#include "frontend/ItemDescriptionCloseButton.h"
#include "frontend/ItemDescriptionShow.h"
#include "frontend/LoadingScript.h"
#include "frontend/Map.h"
#include "frontend/Menus.h"
#include "frontend/MusicPlayer.h"
#include "frontend/Notification.h"
#include "frontend/OnOff.h"
#include "frontend/ProgressBarScript.h"
#include "frontend/SlideAnimation.h"
#include "frontend/StartScript.h"
#include "frontend/Store_Controller.h"
#include "frontend/Switch_Slide.h"
#include "frontend/TextPressed.h"
#include "frontend/ViewSelector.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/InputField.h"

namespace kolibri {

// Each text equals its class name, underscores included. The compiler does not compare the two, so
// a misspelt text would still build.
void RegisterFrontendComponents(ComponentRegistry& registry) {
    // Persistent helpers.
    registry.Add<MusicRotation>("MusicRotation");
    registry.Add<MusicPlayer>("MusicPlayer");
    // This is the component class, not the scene method of the same name that it calls.
    registry.Add<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.Add<AdLoader>("AdLoader");
    registry.Add<AccountInfo>("AccountInfo");
    // The menu shell.
    registry.Add<StartScript>("StartScript");
    registry.Add<LoadingScript>("LoadingScript");
    registry.Add<Menus>("Menus");
    registry.Add<CloseButton>("CloseButton");
    registry.Add<ViewSelector>("ViewSelector");
    registry.Add<Store_Controller>("Store_Controller");
    // The widgets.
    registry.Add<Switch_Slide>("Switch_Slide");
    registry.Add<OnOff>("OnOff");
    registry.Add<TextPressed>("TextPressed");
    registry.Add<CustomButton>("CustomButton");
    registry.Add<ProgressBarScript>("ProgressBarScript");
    // The card holds references to a Notification and a SlideAnimation, which are registered just
    // below.
    registry.Add<AddFriendScript>("AddFriendScript");
    registry.Add<Notification>("Notification");
    registry.Add<SlideAnimation>("SlideAnimation");
    registry.Add<ItemDescription>("ItemDescription");
    registry.Add<ItemDescriptionShow>("ItemDescriptionShow");
    registry.Add<ItemDescriptionCloseButton>("ItemDescriptionCloseButton");
    registry.Add<Map>("Map");
}

}  // namespace kolibri
