#pragma once
// The four tables of every security store, in the SQL that both SQLite and
// the database server take: each store makes them with "CREATE TABLE name
// (columns)" and what it adds of its own (a file keeps its rows in the
// tables' keys, WITHOUT ROWID; a server keeps the schema's version in a table
// of its own). Texts are the columns as they stand between the parentheses,
// one line each.

#include <cstddef>
#include <string>

namespace kvb40 {

struct SchemaTable {
  const char* name;
  const char* columns;  // one "  column ..." line each, separated by ",\n"
  // The columns' names, in order, as a server lists them.
  const char* column_names[5];
  std::size_t column_count;
};

inline constexpr SchemaTable kSchemaTables[] = {
    {"users",
     "  name TEXT NOT NULL PRIMARY KEY,\n"
     "  group_code TEXT NOT NULL",
     {"name", "group_code"},
     2},
    {"grants",
     "  application TEXT NOT NULL,\n"
     "  grantee_kind TEXT NOT NULL CHECK (grantee_kind IN ('user', 'group')),\n"
     "  grantee TEXT NOT NULL,\n"
     "  procedure_key TEXT NOT NULL,\n"
     "  PRIMARY KEY (application, grantee_kind, grantee, procedure_key)",
     {"application", "grantee_kind", "grantee", "procedure_key"},
     4},
    {"read_rights",
     "  application TEXT NOT NULL,\n"
     "  procedure_key TEXT NOT NULL,\n"
     "  value TEXT NOT NULL CHECK (length(value) = 1),\n"
     "  PRIMARY KEY (application, procedure_key)",
     {"application", "procedure_key", "value"},
     3},
    {"control_rights",
     "  application TEXT NOT NULL,\n"
     "  procedure_key TEXT NOT NULL,\n"
     "  control TEXT NOT NULL,\n"
     "  group_code TEXT NOT NULL,\n"
     "  rights TEXT NOT NULL CHECK (length(rights) = 2),\n"
     "  PRIMARY KEY (application, procedure_key, control, group_code)",
     {"application", "procedure_key", "control", "group_code", "rights"},
     5},
};

// "CREATE TABLE name (\n<columns>\n)" and `options` after it.
inline std::string CreateTable(const SchemaTable& table, const char* options = "") {
  return std::string("CREATE TABLE ") + table.name + " (\n" + table.columns + "\n)" + options;
}

}  // namespace kvb40
