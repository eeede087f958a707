#pragma once
// A list of choices with one selected. Its change event says whether the player made the change
// (a click) or code did (setting the index or value); the WithoutNotify forms raise nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Selectable.h"

namespace plat {

class ListBox : public Selectable {
public:
    KORVANE_COMPONENT(ListBox)
    static void DescribeFields(TypeBuilder<ListBox>& t);

    float itemHeight = 30;

    const std::vector<std::string>& items() const { return items_; }
    // Keeps the selected value when the new items still have it; raises nothing.
    void SetItems(std::vector<std::string> items);
    void AddItem(std::string item) { items_.push_back(std::move(item)); }
    void Clear() { SetItems({}); }

    int selectedIndex() const { return selected_; }
    // The selected item, empty when none is.
    const std::string& selectedValue() const;
    void set_selectedIndex(int index) { SelectIndex(index, true, false); }
    // False (selection unchanged) when no item has this value.
    bool set_selectedValue(std::string_view value) { return SelectValue(value, true); }
    void SelectIndexWithoutNotify(int index) { SelectIndex(index, false, false); }
    bool SelectValueWithoutNotify(std::string_view value) { return SelectValue(value, false); }

    // (the list, made by the player)
    Event<ListBox&, bool> onSelectionChanged;

    Rect ItemRect(int index) const;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void SelectIndex(int index, bool notify, bool fromUser);
    bool SelectValue(std::string_view value, bool notify);
    std::vector<std::string> items_;
    int selected_ = -1;
};

}  // namespace plat
