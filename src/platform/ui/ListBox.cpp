/*
 * Keeps a list of strings and the index of the selected one, -1 for none. Clicks and the public
 * setters end in SelectIndex, which raises the change event only when the index really changes and
 * the caller asked for it.
 */
#include "platform/ui/ListBox.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

// Static, so selectedValue can return a reference even with nothing selected.
const std::string kNone;
}  // namespace

void ListBox::DescribeFields(TypeBuilder<ListBox>& t) {
    DescribeSelectableFields(t);
    t.Field("itemHeight", &ListBox::itemHeight);
    t.Field("items", &ListBox::items_);
}

void ListBox::SetItems(std::vector<std::string> items) {
    // A copy, because selectedValue refers into items_, which the next line replaces.
    std::string keep = selectedValue();
    items_ = std::move(items);
    selected_ = -1;
    if (!keep.empty()) SelectValue(keep, false);
}

const std::string& ListBox::selectedValue() const {
    return selected_ >= 0 ? items_[size_t(selected_)] : kNone;
}

void ListBox::SelectIndex(int index, bool notify, bool fromUser) {
    if (index < 0 || index >= int(items_.size())) index = -1;
    if (index == selected_) return;
    selected_ = index;
    if (notify) onSelectionChanged.Raise(*this, fromUser);
}

bool ListBox::SelectValue(std::string_view value, bool notify) {
    // The first match wins: if "b" was selected and the new items are b, c, b, the index becomes
    // 0.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == value) {
            SelectIndex(int(i), notify, false);
            return true;
        }
    }
    return false;
}

Rect ListBox::ItemRect(int index) const {
    RectTransform* rt = rectTransform();
    return rt ? RowLayout::RowRect(rt->rect(), 0, itemHeight, index) : Rect{};
}

void ListBox::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable() || !rectTransform()) return;
    int row = RowLayout::RowAt(rectTransform()->rect(), 0, itemHeight, int(items_.size()), LocalPoint(e));
    // A click outside the rows leaves the selection as it was.
    if (row >= 0) SelectIndex(row, true, true);
}

void ListBox::Register(TypeRegistry& types) {
    plat::Register<ListBox>(types, &ListBox::DescribeFields);
}

}  // namespace plat
