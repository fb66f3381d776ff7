#pragma once
// The skill shop panel: a drop-down list of the four skills, the gem balance, the price, a buy
// button and a back button. It is made hidden; whoever opens it refreshes its balance first.
#include "platform/core/SceneObject.h"

class SkillShop;

// Builds the panel under pCanvas (a screen canvas object); the battle needs its skill bar too.
SkillShop* AddSkillShopToScene(platform::SceneObject* pCanvas);
// Refreshes the balance and shows the panel.
void OpenSkillShop(SkillShop* pShop);
