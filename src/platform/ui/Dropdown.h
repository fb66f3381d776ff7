#pragma once
// A choice among texts. Its caption shows the current option; a tap opens a list of rows over the
// rest of its canvas, a tap on a row picks that option and a tap anywhere else closes the list.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Label;
class SceneObject;

class Dropdown final : public Selectable {
public:
    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOption(std::string option);

    int Value() const { return value_; }
    // Out of range values are clamped (and logged); listeners hear of real changes only.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    ListenerId AddListener(std::function<void(int)> listener);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }

    // The label showing the current option: by default the first Label under the dropdown.
    Label* Caption() const;
    void SetCaption(Label* caption);

    // Row look; a row height of 0 uses the dropdown's own height.
    void SetRowColors(Color row, Color selectedRow, Color text);
    void SetRowHeight(float height) { rowHeight_ = height; }

    bool IsOpen() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The row objects while open (first option first): for tests and custom looks.
    SceneObject* Row(int index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

protected:
    void Tapped() override { IsOpen() ? Hide() : Show(); }

private:
    int Clamp(int value) const;
    void Pick(int index);
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    std::vector<std::pair<ListenerId, std::function<void(int)>>> listeners_;
    ListenerId nextId_ = 1;
    Ref<Label> caption_;
    bool captionSet_ = false;
    Color rowColor_ = Color::Rgba8(40, 40, 48);
    Color selectedRowColor_ = Color::Rgba8(70, 70, 90);
    Color rowTextColor_ = Color::White();
    float rowHeight_ = 0;
    Ref<SceneObject> blocker_;
    Ref<SceneObject> list_;
};

} // namespace platform
