/*
 * Choosing an item, the default taken in Start and the registered value property all go through
 * SetValue, which updates the label and runs onChange. value_ holds the chosen text and not an
 * index, so changing items leaves the choice as it is. Show, Close and OnClick only change open_.
 */
#include "ui/UIPopupList.h"

#include <algorithm>

#include "engine/Serialize.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

using namespace engine;

namespace ui {

namespace {
UIPopupList* g_current = nullptr;
}

void to_json(nlohmann::json& j, const UIPopupListItems& v) {
    j = v.list;
}
void from_json(const nlohmann::json& j, UIPopupListItems& v) {
    v.list = j.get<std::vector<std::string>>();
}

UIPopupList* UIPopupList::current() {
    return g_current;
}

void UIPopupList::SetValue(std::string v) {
    // Comes before the equality test, so choosing the current item again still closes the list.
    open_ = false;
    if (v == value_) return;
    value_ = std::move(v);
    // Only the label gets the translation; value_ keeps the untranslated text, which selectedIndex
    // looks up in items.
    if (textLabel) textLabel->SetText(isLocalized ? Localization::Get(value_) : value_);
    if (isActiveAndEnabled()) {
        // Saved and put back, so an onChange that sets another list's value finds its own list in
        // current() again afterwards.
        UIPopupList* prev = g_current;
        g_current = this;
        onChange.Execute();
        g_current = prev;
    }
}

// With duplicate items this gives the first match, and -1 when the value is not among the items.
int UIPopupList::selectedIndex() const {
    auto it = std::find(items.begin(), items.end(), value_);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

bool UIPopupList::Select(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    SetValue(items[static_cast<size_t>(index)]);
    return true;
}

void UIPopupList::RemoveItem(const std::string& item) {
    std::erase(items, item);
}

void UIPopupList::Show() {
    if (isActiveAndEnabled() && !items.empty()) open_ = true;
}

void UIPopupList::Close() {
    open_ = false;
}

void UIPopupList::Start() {
    if (value_.empty() && !items.empty()) SetValue(items.front());
}

void UIPopupList::OnClick() {
    if (open_)
        Close();
    else
        Show();
}

}  // namespace ui

using ui::UIPopupList;
TAVIK_REGISTER(UIPopupList, ui::UIWidgetContainer) {
    c.Property("items", &UIPopupList::itemsField, &UIPopupList::SetItemsField);
    c.Field("textLabel", &UIPopupList::textLabel);
    c.Field("isLocalized", &UIPopupList::isLocalized);
    c.Field("onChange", &UIPopupList::onChange);
    c.Property("value", &UIPopupList::valueText, &UIPopupList::SetValue);
    c.Method("OnClick", &UIPopupList::OnClick);
    c.Method("Show", &UIPopupList::Show);
    c.Method("Close", &UIPopupList::Close);
}
