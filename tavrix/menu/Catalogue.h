#pragma once
// The fixed catalogue of the administration tree, in the order its entries
// are offered. Nothing adds to it or changes it at run time. Immutable data,
// readable from any thread.
//
// Composing an entry writes only what its row gives: caption, key and process
// always; the level and the module only where a row has them. Every other
// field keeps what the record buffer held, so rows without a module inherit
// the module of the row before them, and the separator also its level.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tavrix/menu/MenuEntry.h"

namespace tavrix {

enum class EntryKind {
  Offered,    // goes through the access check
  Separator,  // always added, never checked
};

struct CatalogueEntry {
  std::string_view caption;                // QPRC.TEXTO, ISO 8859-1
  std::string_view key;                    // as the catalogue writes it; stored upper case
  std::string_view process;                // QPRC.PROCESO
  std::optional<std::int32_t> level;       // nullopt: the buffer's level stays
  std::optional<std::string_view> module;  // nullopt: the buffer's module stays
  EntryKind kind = EntryKind::Offered;
};

// Entries 1 to 13: "Administracion" and what lies below it.
std::span<const CatalogueEntry> AdminCatalogue();
// Entries 14 to 17: "Ayuda" and what lies below it.
std::span<const CatalogueEntry> HelpCatalogue();
// Entry 11, the separator line.
const CatalogueEntry& SeparatorEntry();

// Writes an entry's own fields into the record buffer, leaving the rest.
void ComposeEntry(const CatalogueEntry& entry, QPRCRecord& buffer);

// The colours of every entry: black on the list's own background, white on
// orange while selected (00BBGGRR).
inline constexpr std::int32_t kEntryNormalFg = 0;
inline constexpr std::int32_t kEntryNormalBg = -1;
inline constexpr std::int32_t kEntrySelectedFg = 0xFFFFFF;
inline constexpr std::int32_t kEntrySelectedBg = 0x2FAAFB;

}  // namespace tavrix
