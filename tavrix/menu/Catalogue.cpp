/*
 * Holds the administration and help entries as constant tables and copies one entry at a time into
 * a record buffer that the caller keeps between calls. Because absent fields are inherited through
 * that buffer, the entries have to be composed in table order.
 */
#include "tavrix/menu/Catalogue.h"

#include <array>

#include "runtime/text/Text.h"
#include "tavrix/menu/MenuTexts.h"

namespace tavrix {
namespace {

// The separator's caption and key: 35 underscores.
constexpr std::string_view kSeparatorLine = "___________________________________";
static_assert(kSeparatorLine.size() == 35);

constexpr std::int32_t kTopLevelCollapsed = -1;
constexpr std::int32_t kBelowTopLevel = 2;

// Politicas switches the module, so Formatos Generales has to name its own again. Without that it
// would inherit Politicas, and LaunchEntry would send it to StartPolicyTree, which ignores its
// key. Creacion de Formatos Patron then inherits from Formatos Generales.
constexpr std::array<CatalogueEntry, 13> kAdminEntries{{
    {"Administracion", "AdmNomina", "", kTopLevelCollapsed, kModuleAdministracion},
    {"Politicas", "Gostu:TreeApp", "Gostu:TreeApp", kBelowTopLevel, kModulePoliticas},
    {"Formatos Generales", "wupa:BrwFMT", "wupa:BrwFMT", kBelowTopLevel, kModuleAdministracion},
    {"Creacion de Formatos Patron", "wupa:WinCreaFMT", "wupa:WinCreaFMT", kBelowTopLevel, {}},
    {"Referencias de Multiples Relaciones", "Dreno:BrwRMU", "Dreno:BrwRMU", kBelowTopLevel, {}},
    {"Estructura Administrativa", "Zept9:BrwTRC", "Zept9:BrwTRC", kBelowTopLevel, {}},
    {"Compa\xF1"
     "ias para Estructuras Administrativas",
     "Zept9:BrwEPR",
     "Zept9:BrwEPR",
     kBelowTopLevel,
     {}},
    {"Tablas de Estructura Administrativa", "Zept9:BrwDTR", "Zept9:BrwDTR", kBelowTopLevel, {}},
    {"Variables Generales de Usuario", "Berko:BrwVSV", "Berko:BrwVSV", kBelowTopLevel, kModuleAdministracion},
    {"Instalaci\xF3"
     "n de Archivos",
     "Berko:BrwARH", "Berko:BrwARH", kBelowTopLevel, kModuleAdministracion},
    {kSeparatorLine, kSeparatorLine, "TVIC", {}, {}, EntryKind::Separator},
    {"Companias de Acceso", "Adm070", "Adm070", kBelowTopLevel, {}},
    {"Administracion de Seguridad", "Adm010", "Adm010", kBelowTopLevel, {}},
}};

// The three lower rows inherit Ayuda's module, which is what leads LaunchEntry to
// StartHelpProcedure.
constexpr std::array<CatalogueEntry, 4> kHelpEntries{{
    {"Ayuda", "AyudasdelSistema", "MO", kTopLevelCollapsed, kModuleAyuda},
    {"Registro", "Nux:BrwTHY", "MO", kBelowTopLevel, {}},
    {"Buscar Ayuda sobre...", "Nux:TreeAyuda", "MO", kBelowTopLevel, {}},
    {"Generar Ayuda sobre...", "Nux:GenAyuda", "MO", kBelowTopLevel, {}},
}};

}  // namespace

std::span<const CatalogueEntry> AdminCatalogue() { return kAdminEntries; }
std::span<const CatalogueEntry> HelpCatalogue() { return kHelpEntries; }
// Index 10 is entry 11 counted from zero; a row inserted above the separator shifts it.
const CatalogueEntry& SeparatorEntry() { return kAdminEntries[10]; }

void ComposeEntry(const CatalogueEntry& entry, QPRCRecord& buffer) {
  buffer.TEXTO = entry.caption;
  buffer.PROCEDIMIENTO = runtime::Upper(entry.key);
  buffer.PROCESO = entry.process;
  // Tests presence, not content: a level of 0 or an empty module would still overwrite the buffer.
  if (entry.level) buffer.LEVEL = *entry.level;
  if (entry.module) buffer.MODULO = *entry.module;
}

}  // namespace tavrix
