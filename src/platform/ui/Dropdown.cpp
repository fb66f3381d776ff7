/*
 * Keeps a list of option texts and a current index, shows that option in a caption label and
 * builds the open list from ordinary canvas objects. Show() puts a clear full-canvas blocker and
 * then the rows under the canvas root; their buttons lead back to Hide() or Pick(), and Pick()
 * goes on to SetValue(), which tells the listeners. The two handles to the blocker and the list
 * are the whole open state, so Hide() both removes the objects and marks the dropdown closed.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// The index is kept where it still fits: 4 becomes 2 when three options are left. Listeners are
// not told. An open list is closed because its rows were built from the old options.
void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    if (IsOpen()) Hide();
    RefreshCaption();
}

void Dropdown::AddOption(std::string option) {
    options_.push_back(std::move(option));
    RefreshCaption();
}

// With no options the highest index counts as 0, so 0 passes without a warning and value_ never
// goes negative.
int Dropdown::Clamp(int value) const {
    int highest = std::max(0, static_cast<int>(options_.size()) - 1);
    if (value < 0 || value > highest) {
        Log::Warning("dropdown '" + GameObject().Name() + "': value " + std::to_string(value) + " is not one of its " +
                     std::to_string(options_.size()) + " options, clamped");
        value = std::clamp(value, 0, highest);
    }
    return value;
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = Clamp(value);
    RefreshCaption();
}

void Dropdown::SetValue(int value) {
    value = Clamp(value);
    // Compared after clamping: asking for 9 when the last of three options is already chosen stays
    // 2 and calls no listener.
    if (value == value_) return;
    value_ = value;
    RefreshCaption();
    auto listeners = listeners_; // a listener may change the list or end the dropdown
    Ref<Dropdown> self(this);
    for (auto& [id, fn] : listeners) {
        fn(value);
        // The copied list and the value are locals, so leaving here touches no member of a
        // dropdown that has ended.
        if (!self) break;
    }
}

ListenerId Dropdown::AddListener(std::function<void(int)> listener) {
    // Real ids start at 1, so 0 tells the caller that an empty listener was refused.
    if (!listener) return 0;
    ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool Dropdown::RemoveListener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

Label* Dropdown::Caption() const {
    // After SetCaption, even with null, the search below is no longer used.
    if (captionSet_) return caption_.Get();
    return GameObject().GetComponentInChildren<Label>(true);
}

void Dropdown::SetCaption(Label* caption) {
    caption_.Reset(caption);
    captionSet_ = true;
    RefreshCaption();
}

void Dropdown::SetRowColors(Color row, Color selectedRow, Color text) {
    rowColor_ = row;
    selectedRowColor_ = selectedRow;
    rowTextColor_ = text;
}

// With no options value_ is 0 and not below the size, so the caption is blanked.
void Dropdown::RefreshCaption() {
    if (Label* caption = Caption())
        caption->SetText(value_ < static_cast<int>(options_.size()) ? options_[value_] : std::string());
}

void Dropdown::Awake() { RectTransform::Of(GameObject()); }

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshCaption();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

SceneObject* Dropdown::Row(int index) const {
    SceneObject* list = list_.Get();
    if (!list) return nullptr;
    // Show() adds one child per option in option order, so a child's index is its option's index.
    Transform* t = list->GetTransform().GetChild(index);
    return t ? &t->GameObject() : nullptr;
}

void Dropdown::Show() {
    if (IsOpen() || options_.empty() || !IsActiveAndEnabled()) return;
    RectTransform& own = RectTransform::Of(GameObject());
    Canvas* canvas = nullptr;
    Affine2 toCanvas;
    CanvasRect r;
    if (!own.LocalToCanvas(toCanvas, r, &canvas) || !canvas) {
        Log::Warning("dropdown '" + GameObject().Name() + "' is not on a canvas; its list cannot open");
        return;
    }
    SceneObject& root = canvas->GameObject();
    Affine2 rootToCanvas;
    CanvasRect rootRect;
    canvas->RootLayout(root.GetComponent<RectTransform>(), rootToCanvas, rootRect);
    // The list hangs off the canvas root so it lies over everything else of the canvas; find the
    // dropdown's edges in the root's frame to put it right under (or over) the dropdown.
    Affine2 toRoot = rootToCanvas.Inverse() * toCanvas;
    Vec2 bottomLeft = toRoot.Apply(r.Min());
    Vec2 bottomRight = toRoot.Apply({r.x + r.width, r.y});
    Vec2 topLeft = toRoot.Apply({r.x, r.y + r.height});
    // Measured as distances between corners in the root's frame, so the dropdown's own scale and
    // rotation are already accounted for.
    float width = (bottomRight - bottomLeft).Magnitude();
    float rowHeight = rowHeight_ > 0 ? rowHeight_ : (topLeft - bottomLeft).Magnitude();
    float listHeight = rowHeight * static_cast<float>(options_.size());
    // Opens downward only if the whole list fits above the root's bottom edge. With the bottom
    // edge at -540 and five rows of 60, a dropdown whose bottom is at -200 reaches -500 and opens
    // below; one at -300 would reach -600 and opens above.
    bool below = bottomLeft.y - listHeight >= rootRect.y;

    Label* caption = Caption();
    float fontSize = caption ? caption->FontSize() : 32.0f;
    PictureId font = caption ? caption->Font() : kNoPicture;
    Ref<Dropdown> self(this);
    Engine& engine = Engine::Get();

    // Created before the list, so as the earlier sibling it lies under the rows and takes only the
    // taps that miss them.
    SceneObject* blocker = engine.CreateObject(GameObject().Name() + " Blocker", &root);
    RectTransform::Of(*blocker).SetStretch();
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->AddComponent<Button>()->AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_.Reset(blocker);

    SceneObject* list = engine.CreateObject(GameObject().Name() + " List", &root);
    RectTransform& listRect = RectTransform::Of(*list);
    listRect.SetAnchors({0, 0}, {0, 0});
    listRect.SetPivot({0, below ? 1.0f : 0.0f});
    // The anchors sit at the root's bottom left corner, so the position is counted from there:
    // (-100, -200) in a root starting at (-960, -540) becomes (860, 340). The pivot makes that
    // point the list's top left when below, its bottom left when above.
    listRect.SetAnchoredPosition((below ? bottomLeft : topLeft) - rootRect.Min());
    listRect.SetSizeDelta({width, listHeight});
    list_.Reset(list);

    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        SceneObject* row = engine.CreateObject(options_[i], list);
        RectTransform& rowRect = RectTransform::Of(*row);
        rowRect.SetAnchors({0, 1}, {1, 1});
        rowRect.SetPivot({0.5f, 1});
        rowRect.SetSizeDelta({0, rowHeight});
        // Rows hang from the list's top edge, y up, so with a height of 60 the third row sits at
        // -120.
        rowRect.SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
        row->AddComponent<Image>()->SetColor(i == value_ ? selectedRowColor_ : rowColor_);
        row->AddComponent<Button>()->AddListener([self, i] {
            if (Dropdown* d = self.Get()) d->Pick(i);
        });
        SceneObject* text = engine.CreateObject("Label", row);
        RectTransform& textRect = RectTransform::Of(*text);
        textRect.SetStretch();
        // Stretched to the row but half a font size narrower: 16 units at size 32.
        textRect.SetSizeDelta({-fontSize * 0.5f, 0});
        auto* label = text->AddComponent<Label>();
        label->SetText(options_[i]);
        label->SetFontSize(fontSize);
        label->SetFont(font);
        label->SetColor(rowTextColor_);
        if (caption) label->SetAlign(caption->Align());
    }
}

// Harmless when nothing is open, so disabling, destroying and changing options all call it without
// checking. Clearing the handles makes IsOpen() false on return.
void Dropdown::Hide() {
    if (SceneObject* o = blocker_.Get()) Engine::Get().Destroy(o);
    if (SceneObject* o = list_.Get()) Engine::Get().Destroy(o);
    blocker_.Reset();
    list_.Reset();
}

void Dropdown::Pick(int index) {
    // The list goes first because a listener run by SetValue may end the dropdown, after which no
    // member may be touched. Picking the current option just closes the list.
    Hide();
    SetValue(index);
}

} // namespace platform
