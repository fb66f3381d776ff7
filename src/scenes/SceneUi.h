#pragma once
// The small bricks every screen recipe lays its canvas out with: a widget placed against its
// parent, one that fills its parent, and the picture, text and button parts on it.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

#include <vector>

namespace sceneui {

inline const platform::Color kInk = platform::Color::Rgba8(29, 29, 29);
inline const platform::Color kParchment = platform::Color::Rgba8(255, 244, 214);

// A widget of `size` canvas pixels whose centre sits `pos` away from `anchor` of its parent.
platform::SceneObject* Rect(const std::string& name, platform::SceneObject* parent, platform::Vec2 anchor,
                            platform::Vec2 pos, platform::Vec2 size);
platform::SceneObject* Stretch(const std::string& name, platform::SceneObject* parent);
// "" shows no picture (a plain tinted rectangle). Blocking images take taps off the map.
platform::Image* AddImage(platform::SceneObject* o, const std::string& picture, bool blocksTaps);
// Light text gets a dark outline so it reads over any picture.
platform::Label* AddLabel(platform::SceneObject* o, const std::string& text, float size,
                          platform::Color color = kParchment);
platform::Button* AddButton(platform::SceneObject* o, const std::string& face);
// A label filling its parent (button texts, board texts).
platform::Label* Caption(platform::SceneObject* parent, const std::string& text, float size,
                         platform::Color color = kParchment);

// A label for words: a rich label that reads right to left, in the right-to-left font and a few
// pixels larger, whenever the language does (LocalisedRTLTextUI). Its text is whatever its owner
// writes; numbers alone stay plain AddLabel labels.
platform::RichLabel* AddWords(platform::SceneObject* o, const std::string& text, float size,
                              platform::Color color = kParchment);

// The texts a recipe fixes: each is authored with its string-table key and translated by one
// LocalisedUIInChildren when the recipe's objects are created, so the labels of panels still hidden
// then never show a key, not even for one frame. Call Translate once, at the end of the recipe.
class SceneTexts {
public:
    platform::RichLabel* Add(platform::SceneObject* o, const std::string& key, float size,
                             platform::Color color = kParchment);
    // A text filling its parent (button captions, board texts).
    platform::RichLabel* Caption(platform::SceneObject* parent, const std::string& key, float size,
                                 platform::Color color = kParchment);
    // An existing label: authored with `key` and translated with the others.
    platform::Label* Assign(platform::Label* label, const std::string& key);
    // Puts the translator on `holder`, which must be active when the scene starts.
    void Translate(platform::SceneObject* holder);

private:
    std::vector<platform::Ref<platform::Label>> labels_;
};

} // namespace sceneui
