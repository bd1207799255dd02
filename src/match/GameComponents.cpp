/*
 * Fills a component registry with the match and progression component types, each under a text
 * name. It holds no state: everything goes into the registry passed in. Some component headers
 * only forward-declare what their Ref fields point to, as Ball.h does with Animator and Rigidbody,
 * so the platform headers are included here to complete those types for the templates.
 */
#include "match/GameComponents.h"

#include "match/Ball.h"
#include "match/CameraMovement.h"
#include "match/CameraZoom.h"
#include "match/CourtTrigger.h"
#include "match/EncouragingText.h"
#include "match/FaceCamera.h"
#include "match/FingerTrail.h"
#include "match/GameManager.h"
#include "match/Lifetime.h"
#include "match/LoadCharacters.h"
#include "match/MatchInfo.h"
#include "match/MoveUp.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "match/PowerupBall.h"
#include "match/PowerupBallSpawner.h"
#include "match/RandomForce.h"
#include "match/RandomPitch.h"
#include "match/RotateReferee.h"
#include "match/Target.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureSlot.h"
#include "progression/Cup.h"
#include "progression/DanceScene.h"
#include "progression/DanceSetup.h"
#include "progression/ModifyOutfit.h"
#include "progression/OutfitGenerator.h"
#include "progression/PlayerShop.h"
#include "progression/Visitor.h"
#include "progression/VisitorSpawner.h"

namespace kolibri {

// To add a component, include its header and give it a line here. The name is a separate literal,
// so the compiler does not check it against the type, and renaming a class leaves its registered
// name as it was.
void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<MatchInfo>("MatchInfo");
    // Ball's field and method names live in its own Fields and Methods, so a new field needs no
    // change here.
    registry.Add<Ball>("Ball");
    registry.Add<CourtTrigger>("CourtTrigger");
    registry.Add<Player>("Player");
    registry.Add<Opponent>("Opponent");
    registry.Add<CameraMovement>("CameraMovement");
    registry.Add<CameraZoom>("CameraZoom");
    registry.Add<FaceCamera>("FaceCamera");
    registry.Add<RotateReferee>("RotateReferee");
    registry.Add<PowerupBallSpawner>("PowerupBallSpawner");
    registry.Add<PowerupBall>("PowerupBall");
    registry.Add<Target>("Target");
    registry.Add<RandomPitch>("RandomPitch");
    registry.Add<Lifetime>("Lifetime");
    registry.Add<EncouragingText>("EncouragingText");
    registry.Add<FingerTrail>("FingerTrail");
    registry.Add<RandomForce>("RandomForce");
    registry.Add<MoveUp>("MoveUp");
    // The progression types start here; LoadCharacters below is the one match type among them.
    registry.Add<VisitorSpawner>("VisitorSpawner");
    registry.Add<Visitor>("Visitor");
    registry.Add<DanceScene>("DanceScene");
    registry.Add<DanceSetup>("DanceSetup");
    registry.Add<Cup>("Cup");
    registry.Add<LoadCharacters>("LoadCharacters");
    registry.Add<ModifyOutfit>("ModifyOutfit");
    registry.Add<OutfitGenerator>("OutfitGenerator");
    registry.Add<PlayerShop>("PlayerShop");
}

}  // namespace kolibri
