#pragma once
// What every menu screen's recipe lays down besides its own content: the camera, the player
// store, the edition manager, the fade it opens under, and its back-key handler.
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"

class BackButton;
class TheBarTop;
enum class SceneName : int;

namespace screenparts {

platform::SceneObject* AddCamera(platform::Color pBackground);
void AddPlayerStore();
// The edition manager with this edition's record and world names; a copy of a later scene
// removes itself.
void AddEditionManager();
// The progress-file copier with the shipped defaults of every world.
void AddDataCopier();
// A full-screen black veil over everything, fading out over pSeconds; taps go through it.
void AddFadeOverlay(float pSeconds);
// The back-key handler; pPopups in priority order, the one drawn on top first.
BackButton* AddBackKey(SceneName pScene, const std::vector<platform::SceneObject*>& pPopups);
// The game's emblem with its name on the banner; pWidth canvas pixels wide, twice as wide as high.
platform::Image* AddLogo(platform::SceneObject* pCanvas, platform::Vec2 pPos, float pWidth);
// The top bar's popups in the order the back key closes them.
std::vector<platform::SceneObject*> PopupsOf(const TheBarTop& pBar);

} // namespace screenparts
