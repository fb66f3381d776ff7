/*
 * Creates the widgets that the screen recipes are made of. Rect and Stretch make a placed object,
 * and the Add functions put pictures, labels or buttons on it. SceneTexts also remembers the
 * labels it is given, which show their raw keys until Translate hands the list to a translator
 * component.
 */
#include "scenes/SceneUi.h"

#include "platform/core/Engine.h"
#include "localisation/LocalisedRTLTextUI.h"
#include "localisation/LocalisedUIInChildren.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace sceneui {

SceneObject* Rect(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = Engine::Get().CreateObject(name, parent);
    RectTransform& r = RectTransform::Of(*o);
    // Both anchors are the same point, so the size is absolute and does not grow with the parent.
    // Anchor {0.5, 1} with pos {0, -80} lies 80 below the middle of the parent's top edge.
    r.SetAnchors(anchor, anchor);
    r.SetAnchoredPosition(pos);
    r.SetSize(size.x, size.y);
    return o;
}

SceneObject* Stretch(const std::string& name, SceneObject* parent) {
    SceneObject* o = Engine::Get().CreateObject(name, parent);
    RectTransform::Of(*o).SetStretch();
    return o;
}

Image* AddImage(SceneObject* o, const std::string& picture, bool blocksTaps) {
    Image* img = o->AddComponent<Image>();
    if (!picture.empty()) img->SetSprite(picture);
    img->SetRaycastTarget(blocksTaps);
    return img;
}

Label* AddLabel(SceneObject* o, const std::string& text, float size, Color color) {
    Label* l = o->AddComponent<Label>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(color);
    // Only the red channel decides what counts as light: kParchment has 255 and gets the outline,
    // kInk has 29 (about 0.11) and does not.
    l->SetOutline(color.r > 0.5f);
    return l;
}

Button* AddButton(SceneObject* o, const std::string& face) {
    // The image must block taps, because it is what receives the button's presses.
    AddImage(o, face, true);
    return o->AddComponent<Button>();
}

Label* Caption(SceneObject* parent, const std::string& text, float size, Color color) {
    return AddLabel(Stretch("Text", parent), text, size, color);
}

RichLabel* AddWords(SceneObject* o, const std::string& text, float size, Color color) {
    RichLabel* l = o->AddComponent<RichLabel>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetOutline(color.r > 0.5f);
    o->AddComponent<LocalisedRTLTextUI>();
    return l;
}

RichLabel* SceneTexts::Add(SceneObject* o, const std::string& key, float size, Color color) {
    RichLabel* l = AddWords(o, key, size, color);
    labels_.emplace_back(l);
    return l;
}

Label* SceneTexts::Assign(Label* label, const std::string& key) {
    // A null label is passed back and not recorded, so the list gains no empty entry here.
    if (!label) return nullptr;
    label->SetText(key);
    labels_.emplace_back(label);
    return label;
}

RichLabel* SceneTexts::Caption(SceneObject* parent, const std::string& key, float size, Color color) {
    return Add(Stretch("Text", parent), key, size, color);
}

void SceneTexts::Translate(SceneObject* holder) {
    if (!holder) {
        // The list is kept on this path, so a later call with a valid holder still translates the
        // texts.
        Log::Error("SceneTexts: no object to translate " + std::to_string(labels_.size()) + " texts on");
        return;
    }
    if (labels_.empty()) return;
    // Inside a build, so the translator is created with its list and not before it.
    Engine& e = Engine::Get();
    e.BeginBuild();
    auto* translator = holder->AddComponent<LocalisedUIInChildren>();
    translator->texts = std::move(labels_);
    // A moved-from vector has no guaranteed content; clearing it makes a second Translate return
    // early unless new texts were added.
    labels_.clear();
    e.EndBuild();
}

} // namespace sceneui
