#pragma once
// A table of text rows under a header of columns. Rows are keyed by text and kept in the order
// they were added; each may have a colour. Clicking a row selects it and tells the row-selection
// listeners its key. Cells are plain text: names from outside the game show as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"

namespace plat {

struct TableColumn {
    std::string title;
    TextAlign alignment = TextAlign::Left;
    std::string footer;   // empty: none
    float minWidth = -1;  // -1: no bound
    float maxWidth = -1;
};

struct TableRow {
    std::string key;
    std::vector<std::string> cells;
    bool hasColor = false;
    Color color;
};

class Table : public Selectable {
public:
    KORVANE_COMPONENT(Table)
    static void DescribeFields(TypeBuilder<Table>& t);

    float rowHeight = 30;
    float fontSize = 24;  // for the width a cell's text needs

    // Removes columns, rows and the selection, and stops rendering until started again.
    void Reset();
    void AddTextColumn(std::string title, TextAlign alignment = TextAlign::Left, std::string footer = {},
                       float minWidth = -1, float maxWidth = -1);
    // Columns are fixed from here on; rows may come and go.
    void Initialize();
    void StartRendering();
    bool initialized() const { return initialized_; }
    bool rendering() const { return rendering_; }

    // A row with a key already present replaces that row's cells and colour in place.
    void AddRow(std::string key, std::vector<std::string> cells);
    void AddRow(std::string key, std::vector<std::string> cells, Color color);
    void ClearRows();  // also drops the selection

    const std::vector<TableColumn>& columns() const { return columns_; }
    const std::vector<TableRow>& rows() const { return rows_; }
    const TableRow* FindRow(std::string_view key) const;

    // Empty when no row is selected.
    const std::string& selectedKey() const { return selectedKey_; }
    const TableRow* selectedRow() const { return FindRow(selectedKey_); }
    // Selects the row with this key and raises onRowSelected; false when there is none.
    bool SelectRow(std::string_view key);
    void ClearSelection() { selectedKey_.clear(); }
    Event<const std::string&> onRowSelected;

    // Wide enough for its title, footer and cells, within the column's bounds.
    float ColumnWidth(int column) const;
    // Row i of the body, below the header row.
    Rect RowRect(int index) const;

    void OnPointerClick(const PointerEventData& e) override;

private:
    void Add(std::string key, std::vector<std::string> cells, bool hasColor, Color color);
    std::vector<TableColumn> columns_;
    std::vector<TableRow> rows_;
    std::string selectedKey_;
    bool initialized_ = false;
    bool rendering_ = false;
};

}  // namespace plat
