#pragma once
// A list of strings, plain or rich text, one per row; clicking a row selects it.
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Selectable.h"

namespace plat {

class ListView : public Selectable {
public:
    KORVANE_COMPONENT(ListView)
    static void DescribeFields(TypeBuilder<ListView>& t);

    bool richText = false;
    float itemHeight = 30;

    const std::vector<std::string>& items() const { return items_; }
    // New contents drop the selection (heard as a change to -1 when there was one).
    void SetItems(std::vector<std::string> items);
    void Add(std::string item) { items_.push_back(std::move(item)); }
    void Clear() { SetItems({}); }
    // An item as shown (markup removed for a rich-text list).
    std::string plainItem(int index) const;

    int selectedIndex() const { return selected_; }
    // Selects a row (-1 or out of range: none); listeners hear of a change with index and item.
    void Select(int index);
    Event<int, const std::string&> onSelectedChanged;

    Rect ItemRect(int index) const;
    void OnPointerClick(const PointerEventData& e) override;

private:
    std::vector<std::string> items_;
    int selected_ = -1;
};

}  // namespace plat
