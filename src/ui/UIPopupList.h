#pragma once
// A drop-down choice among `items`. A click opens or closes the list; choosing (Select, or
// setting the value) closes it, shows the choice on textLabel (localized when isLocalized) and
// runs onChange with UIPopupList::current() set. At Start an empty value takes the first item.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Events.h"
#include "engine/Object.h"
#include "ui/UIWidget.h"

namespace ui {

class UILabel;

// The item list in its designer form (a JSON array of texts). A wrapper, because the engine's field
// mapping cannot yet tell a list of texts from a record.
struct UIPopupListItems {
    std::vector<std::string> list;
};
void to_json(nlohmann::json& j, const UIPopupListItems& v);
void from_json(const nlohmann::json& j, UIPopupListItems& v);

class UIPopupList : public UIWidgetContainer {
public:
    std::vector<std::string> items;
    engine::Ref<UILabel> textLabel;
    bool isLocalized = false;
    engine::CallbackList onChange;

    const std::string& value() const { return value_; }
    std::string valueText() const { return value_; }
    void SetValue(std::string v);
    int selectedIndex() const;
    // Chooses items[index]; false (nothing changes) when out of range.
    bool Select(int index);
    void AddItem(std::string item) { items.push_back(std::move(item)); }
    void RemoveItem(const std::string& item);
    void Clear() { items.clear(); }

    bool isOpen() const { return open_; }
    void Show();
    void Close();

    static UIPopupList* current();

    void Start() override;
    void OnClick();

    UIPopupListItems itemsField() const { return {items}; }
    void SetItemsField(UIPopupListItems v) { items = std::move(v.list); }

private:
    std::string value_;
    bool open_ = false;
};

}  // namespace ui
