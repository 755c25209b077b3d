/*
 * Feeds list format strings to ParseListFormat and checks the columns it gives back: width,
 * alignment, indent, modifiers and the record fields each column reads. A column takes one field
 * for its text and then further fields for the attributes its modifiers ask for, so a field number
 * depends on everything to its left. Formats that cannot be parsed give no result, but an error
 * with a position and a reason.
 */
#include "runtime/description/ListFormat.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(ListFormat, TreeListFormatTakesColoursIconAndLevelAfterItsText) {
  const std::optional<ListFormat> format = ParseListFormat("88L(2)*ITQ'Nombre del Procedimiento'");
  ASSERT_TRUE(format);
  ASSERT_EQ(format->columns.size(), 1u);
  const ListColumn& column = format->columns[0];
  EXPECT_EQ(column.width, 88);
  EXPECT_EQ(column.align, Align::Left);
  EXPECT_EQ(column.indent, 2);
  EXPECT_TRUE(column.colours);
  EXPECT_TRUE(column.icon);
  EXPECT_TRUE(column.tree);
  EXPECT_FALSE(column.style);
  EXPECT_FALSE(column.right_border);
  EXPECT_FALSE(column.resizable);
  EXPECT_EQ(column.tip, "Nombre del Procedimiento");
  EXPECT_EQ(column.header, "");
  EXPECT_EQ(column.picture, "");
  // TEXTO, then the four colours, the icon and the level, as the record holds them.
  EXPECT_EQ(column.field, 0);
  EXPECT_EQ(column.colour_field, 1);
  EXPECT_EQ(column.icon_field, 5);
  EXPECT_EQ(column.tree_field, 6);
  EXPECT_EQ(column.style_field, -1);
  EXPECT_TRUE(format->HasTree());
  // TreeColumn points into the format's own columns, so the pointer holds only as long as the
  // format does.
  EXPECT_EQ(format->TreeColumn(), &column);
}

TEST(ListFormat, FlatListFormatHasBorderResizeAndPicture) {
  const std::optional<ListFormat> format = ParseListFormat("400L(2)|M@s100@");
  ASSERT_TRUE(format);
  ASSERT_EQ(format->columns.size(), 1u);
  const ListColumn& column = format->columns[0];
  EXPECT_EQ(column.width, 400);
  EXPECT_EQ(column.align, Align::Left);
  EXPECT_EQ(column.indent, 2);
  EXPECT_TRUE(column.right_border);
  EXPECT_TRUE(column.resizable);
  EXPECT_FALSE(column.colours || column.icon || column.tree || column.style);
  // The @ signs only enclose the picture and are not kept in it.
  EXPECT_EQ(column.picture, "s100");
  EXPECT_EQ(column.field, 0);
  EXPECT_EQ(column.colour_field, -1);
  EXPECT_EQ(column.icon_field, -1);
  EXPECT_EQ(column.tree_field, -1);
  EXPECT_FALSE(format->HasTree());
  EXPECT_EQ(format->TreeColumn(), nullptr);
}

TEST(ListFormat, NextColumnShowsTheFieldAfterTheAttributesOfThePrevious) {
  // The field numbers run on from column to column. 50R with Y takes 0 for its text and 1 for its
  // style, 20C with * takes 2 for its text and 3 to 6 for the four colours, so 60D starts at 7.
  const std::optional<ListFormat> format = ParseListFormat("50R~Nombre~Y20C(1)*60D@n6@");
  ASSERT_TRUE(format);
  ASSERT_EQ(format->columns.size(), 3u);
  EXPECT_EQ(format->columns[0].align, Align::Right);
  EXPECT_EQ(format->columns[0].header, "Nombre");
  EXPECT_EQ(format->columns[0].field, 0);
  EXPECT_EQ(format->columns[0].style_field, 1);
  EXPECT_EQ(format->columns[1].align, Align::Centre);
  EXPECT_EQ(format->columns[1].indent, 1);
  EXPECT_EQ(format->columns[1].field, 2);
  EXPECT_EQ(format->columns[1].colour_field, 3);
  EXPECT_EQ(format->columns[2].align, Align::Decimal);
  EXPECT_EQ(format->columns[2].field, 7);
  EXPECT_EQ(format->columns[2].picture, "n6");
}

TEST(ListFormat, MalformedFormatsNameWhereAndWhy) {
  struct Case {
    const char* format;
    std::size_t position;
    const char* reason_part;
  };
  // Positions count from 0. A part left open is reported where it begins, not where the string
  // ends: offset 3 in 88L(2 is the parenthesis. A repeated modifier is reported at its second use,
  // offset 7 in 88L(2)**.
  const Case cases[] = {
      {"", 0, "at least one column"},
      {"L(2)", 0, "width"},
      {"88", 2, "alignment"},
      {"88X", 2, "alignment"},
      {"88L(", 4, "indent expected"},
      {"88L(2", 3, "not closed"},
      {"88L(2)Z", 6, "unknown modifier 'Z'"},
      {"88L(2)**", 7, "given twice"},
      {"55R~~~a~", 5, "given twice"},  // an empty header is still given
      {"55RQ''Q'b'", 6, "given twice"},
      {"88L(2)Q'tip", 6, "not closed"},
      {"88L(2)Qtip'", 7, "quoted tip"},
      {"400L(2)|M@s100", 9, "not closed"},
      {"400L@@", 4, "empty picture"},
      {"88L ", 3, "unknown modifier ' '"},
      {"99999999L", 0, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ListFormatError error;
    EXPECT_FALSE(ParseListFormat(c.format, &error));
    EXPECT_EQ(error.position, c.position);
    EXPECT_NE(error.reason.find(c.reason_part), std::string::npos) << error.reason;
  }
}

}  // namespace
}  // namespace runtime
