#pragma once
// The menu scene's translator. The menu's few labels carry translators of their own, so it has
// nothing to write; it stays so the menu is laid out like the other scenes.
#include "platform/core/Component.h"

class MainMenuLocalisation final : public platform::Component {};
