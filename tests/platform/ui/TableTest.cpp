/*
 * Exercises a table widget on a live canvas: how it stores, selects and sizes what it is given.
 * The fixture builds a two-column table and records the key of each row selected. One test adds,
 * selects, updates and clears rows; the other resets the table and builds new columns to check
 * their widths. Columns are added before Initialize and rows after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ui/Table.h"

using namespace plat;

namespace {

class TableTest : public uitest::UiTest {
protected:
    TableTest() : canvas(MakeCanvas("C", {0, 0, 2})), table(Make<Table>(canvas, "Rooms", {}, {400, 300})) {
        table->Reset();
        table->AddTextColumn("Creator", TextAlign::Left, "", 30);
        table->AddTextColumn("Players/Max", TextAlign::Right, "", 30);
        table->Initialize();
        table->StartRendering();
        selecting = table->onRowSelected.Add([this](const std::string& key) { selected.push_back(key); });
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (auto& r : table->rows()) out.push_back(r.key);
        return out;
    }
    // Declared ahead of table because members initialise in declaration order, and Make needs the
    // canvas as its parent.
    Canvas* canvas;
    Table* table;
    std::vector<std::string> selected;
    Subscription selecting;
};

TEST_F(TableTest, RowsKeepInsertionOrderAndReportTheSelectedKey) {
    table->AddRow("Zed's room 17", {"Zed", "2/10"});
    table->AddRow("Ann's room 3", {"Ann", "5/10"}, Color::red());
    table->AddRow("Bob's room 99", {"Bob", "1/6"});
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Zed's room 17", "Ann's room 3", "Bob's room 99"}));
    EXPECT_TRUE(table->rows()[1].hasColor);
    EXPECT_EQ(table->rows()[1].color, Color::red());
    EXPECT_FALSE(table->rows()[0].hasColor);

    ASSERT_TRUE(ui.SelectRow("C/Rooms", 1));
    EXPECT_EQ(selected, (std::vector<std::string>{"Ann's room 3"}));
    EXPECT_EQ(table->selectedKey(), "Ann's room 3");
    ASSERT_NE(table->selectedRow(), nullptr);
    EXPECT_EQ(table->selectedRow()->cells[1], "5/10");
    ASSERT_TRUE(ui.SelectRow("C/Rooms", std::string_view("Bob's room 99")));
    EXPECT_EQ(table->selectedKey(), "Bob's room 99");

    // The header row is no row; below the last row is nothing.
    ui.ClickAt(table->rectTransform(), {0, table->rectTransform()->rect().yMax() - 5});
    // Three rows fill indices 0 to 2, so index 5 lies past the last one. Neither this click nor
    // the one on the header may add to the two selections recorded so far.
    ui.ClickAt(table->rectTransform(), table->RowRect(5).center());
    EXPECT_EQ(selected.size(), 2u);

    // The same key again updates that row where it stands.
    table->AddRow("Zed's room 17", {"Zed", "3/10"});
    EXPECT_EQ(Keys().front(), "Zed's room 17");
    EXPECT_EQ(table->rows().size(), 3u);
    EXPECT_EQ(table->rows()[0].cells[1], "3/10");

    table->ClearRows();
    EXPECT_TRUE(table->rows().empty());
    EXPECT_EQ(table->selectedKey(), "");
    EXPECT_EQ(table->selectedRow(), nullptr);
    EXPECT_EQ(table->columns().size(), 2u);
    EXPECT_FALSE(table->SelectRow("Ann's room 3"));
}

TEST_F(TableTest, ColumnsAreFixedUntilResetAndWidthsStayInBounds) {
    table->AddTextColumn("Late");  // after Initialize: refused
    EXPECT_EQ(table->columns().size(), 2u);
    table->Reset();
    EXPECT_FALSE(table->initialized());
    EXPECT_FALSE(table->rendering());
    table->fontSize = 20;
    table->AddTextColumn("Player", TextAlign::Left, "", 100, -1);
    table->AddTextColumn("Level", TextAlign::Right, "Total", -1, 60);
    table->AddTextColumn("Kills", TextAlign::Right);
    table->Initialize();
    table->AddRow("1", {"Pilot", "12", "3"});
    EXPECT_FLOAT_EQ(table->ColumnWidth(0), 100);  // "Player" needs 6 * 10 + 10
    // At font size 20 the expected width is 10 per character plus 10. The 22-character name gives
    // 230, and a maximum of -1 leaves it uncapped. Ten digits would give 110 but stop at the
    // maximum of 60. Kills is sized by its header, which is longer than its cells.
    table->AddRow("2", {"A very long pilot name", "1234567890", "3"});
    EXPECT_FLOAT_EQ(table->ColumnWidth(0), 22 * 10 + 10);
    EXPECT_FLOAT_EQ(table->ColumnWidth(1), 60);
    EXPECT_FLOAT_EQ(table->ColumnWidth(2), 5 * 10 + 10);
    EXPECT_EQ(table->columns()[1].alignment, TextAlign::Right);
    EXPECT_EQ(table->columns()[1].footer, "Total");
}

}  // namespace
