#pragma once
// The tree's menu entry as the help library reads it. It is NUX's own
// declaration of the record that the tree hands over with its menu queue: the
// two sides share the layout, byte for byte, and nothing else.

#include <cstddef>
#include <cstdint>

#include "runtime/text/String.h"
#include "siblings/nux/Export.h"

namespace nux {

#pragma pack(push, 1)
struct NUX_API HelpMenuRecord {
  runtime::String<100> TEXTO;
  std::int32_t NORMALFG = 0;
  std::int32_t NORMALBG = 0;
  std::int32_t SELECTEDFG = 0;
  std::int32_t SELECTEDBG = 0;
  std::int32_t ICONO = 0;
  std::int32_t LEVEL = 0;  // depth; negative while the branch is folded
  std::uint8_t BOTON = 0;
  runtime::String<3> ORDEN;
  runtime::String<255> PROCEDIMIENTO;
  runtime::String<30> PROCESO;
  runtime::String<30> MODULO;
};
#pragma pack(pop)

static_assert(offsetof(HelpMenuRecord, TEXTO) == 0);
static_assert(offsetof(HelpMenuRecord, NORMALFG) == 100);
static_assert(offsetof(HelpMenuRecord, NORMALBG) == 104);
static_assert(offsetof(HelpMenuRecord, SELECTEDFG) == 108);
static_assert(offsetof(HelpMenuRecord, SELECTEDBG) == 112);
static_assert(offsetof(HelpMenuRecord, ICONO) == 116);
static_assert(offsetof(HelpMenuRecord, LEVEL) == 120);
static_assert(offsetof(HelpMenuRecord, BOTON) == 124);
static_assert(offsetof(HelpMenuRecord, ORDEN) == 125);
static_assert(offsetof(HelpMenuRecord, PROCEDIMIENTO) == 128);
static_assert(offsetof(HelpMenuRecord, PROCESO) == 383);
static_assert(offsetof(HelpMenuRecord, MODULO) == 413);
static_assert(sizeof(HelpMenuRecord) == 443);

}  // namespace nux
