/*
 * Stores columns and keyed rows, and works out column widths and row rectangles for whoever draws
 * them. Columns are added before Initialize and refused after it until Reset, while rows can
 * change at any time. A click is mapped to a row by RowLayout and goes through SelectRow, which
 * stores the key and raises onRowSelected. The selection is a key rather than an index or pointer,
 * so it survives changes to rows_.
 */
#include "platform/ui/Table.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

size_t Chars(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // as one character.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    return n;
}
}  // namespace

void Table::DescribeFields(TypeBuilder<Table>& t) {
    DescribeSelectableFields(t);
    t.Field("rowHeight", &Table::rowHeight);
    t.Field("fontSize", &Table::fontSize);
}

void Table::Reset() {
    columns_.clear();
    rows_.clear();
    selectedKey_.clear();
    initialized_ = false;
    rendering_ = false;
}

void Table::AddTextColumn(std::string title, TextAlign alignment, std::string footer, float minWidth,
                          float maxWidth) {
    if (initialized_) {
        Log::Warning("Table: columns can't be added after Initialize; Reset first");
        return;
    }
    columns_.push_back(TableColumn{std::move(title), alignment, std::move(footer), minWidth, maxWidth});
}

void Table::Initialize() {
    initialized_ = true;
}

void Table::StartRendering() {
    rendering_ = true;
}

void Table::AddRow(std::string key, std::vector<std::string> cells) {
    Add(std::move(key), std::move(cells), false, Color{});
}

void Table::AddRow(std::string key, std::vector<std::string> cells, Color color) {
    Add(std::move(key), std::move(cells), true, color);
}

void Table::Add(std::string key, std::vector<std::string> cells, bool hasColor, Color color) {
    for (TableRow& r : rows_) {
        // Keys are found by a linear search. A replaced row keeps its place, and its selection if
        // it had one.
        if (r.key == key) {
            r.cells = std::move(cells);
            r.hasColor = hasColor;
            r.color = color;
            return;
        }
    }
    rows_.push_back(TableRow{std::move(key), std::move(cells), hasColor, color});
}

void Table::ClearRows() {
    rows_.clear();
    selectedKey_.clear();
}

const TableRow* Table::FindRow(std::string_view key) const {
    // An empty key means no selection, so it matches no row; selectedRow() relies on this.
    if (key.empty()) return nullptr;
    for (const TableRow& r : rows_) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

bool Table::SelectRow(std::string_view key) {
    if (!FindRow(key)) return false;
    // Stored before the listeners run. key may point into a row that a listener removes, so it is
    // not used after this.
    selectedKey_.assign(key);
    // Listeners get a copy: one of them may clear the rows.
    const std::string k = selectedKey_;
    onRowSelected.Raise(k);
    return true;
}

float Table::ColumnWidth(int column) const {
    if (column < 0 || column >= int(columns_.size())) return 0;
    const TableColumn& c = columns_[size_t(column)];
    size_t chars = std::max(Chars(c.title), Chars(c.footer));
    for (const TableRow& r : rows_) {
        // A row may have fewer cells than there are columns.
        if (size_t(column) < r.cells.size()) chars = std::max(chars, Chars(r.cells[size_t(column)]));
    }
    // An average glyph is about half the font size wide; a quarter on each side as margin.
    float w = float(chars) * fontSize * 0.5f + fontSize * 0.5f;
    // Negative bounds are ignored. The maximum is applied last, so it wins over a larger minimum.
    // Ten characters at font size 24 need 10 * 12 + 12 = 132 before the bounds.
    if (c.minWidth >= 0) w = std::max(w, c.minWidth);
    if (c.maxWidth >= 0) w = std::min(w, c.maxWidth);
    return w;
}

Rect Table::RowRect(int index) const {
    RectTransform* rt = rectTransform();
    // The first rowHeight is the header's space. With the upper edge at 100 and rows 30 high, row
    // 0 spans 40 to 70.
    return rt ? RowLayout::RowRect(rt->rect(), rowHeight, rowHeight, index) : Rect{};
}

void Table::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable() || !rectTransform()) return;
    int row =
        RowLayout::RowAt(rectTransform()->rect(), rowHeight, rowHeight, int(rows_.size()), LocalPoint(e));
    // RowAt gives -1 for the header, the space below the last row and points outside.
    if (row >= 0) SelectRow(rows_[size_t(row)].key);
}

void Table::Register(TypeRegistry& types) {
    plat::Register<Table>(types, &Table::DescribeFields);
}

}  // namespace plat
