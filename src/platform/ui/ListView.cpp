/*
 * Keeps a list of strings and one selected index, -1 for none. Clicks, code and SetItems all
 * change the selection through Select, which reports each real change with the raw item text,
 * markup included.
 */
#include "platform/ui/ListView.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RowLayout.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void ListView::DescribeFields(TypeBuilder<ListView>& t) {
    DescribeSelectableFields(t);
    t.Field("richText", &ListView::richText);
    t.Field("itemHeight", &ListView::itemHeight);
    t.Field("items", &ListView::items_);
}

void ListView::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // Runs after the items are replaced, so a listener that reads the list already sees the new
    // contents.
    if (selected_ >= 0) Select(-1);
}

std::string ListView::plainItem(int index) const {
    if (index < 0 || index >= int(items_.size())) return {};
    return richText ? RichText::Strip(items_[size_t(index)]) : items_[size_t(index)];
}

void ListView::Select(int index) {
    if (index < 0 || index >= int(items_.size())) index = -1;
    if (index == selected_) return;
    selected_ = index;
    // A copy, so the text handed to listeners stays valid if one of them changes items_ during the
    // event.
    const std::string item = index >= 0 ? items_[size_t(index)] : std::string();
    onSelectedChanged.Raise(index, item);
}

Rect ListView::ItemRect(int index) const {
    RectTransform* rt = rectTransform();
    return rt ? RowLayout::RowRect(rt->rect(), 0, itemHeight, index) : Rect{};
}

void ListView::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable() || !rectTransform()) return;
    int row = RowLayout::RowAt(rectTransform()->rect(), 0, itemHeight, int(items_.size()), LocalPoint(e));
    if (row >= 0) Select(row);
}

void ListView::Register(TypeRegistry& types) {
    plat::Register<ListView>(types, &ListView::DescribeFields);
}

}  // namespace plat
