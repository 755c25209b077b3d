#pragma once
// The menu entry record and the menu queue. The whole queue is handed by
// reference to the help library, which reads it through its own declaration
// of the record, so the layout below is fixed: 443 bytes, no gaps.

#include <cstddef>
#include <cstdint>

#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"

namespace tavrix {

#pragma pack(push, 1)
struct QPRCRecord {
  runtime::String<100> TEXTO;  // caption; also the registry name and the search text
  std::int32_t NORMALFG = 0;   // colours 00BBGGRR, -1: the list's own
  std::int32_t NORMALBG = 0;
  std::int32_t SELECTEDFG = 0;
  std::int32_t SELECTEDBG = 0;
  std::int32_t ICONO = 0;  // icon number, 0: none
  std::int32_t LEVEL = 0;  // depth, negative while folded
  std::uint8_t BOTON = 0;
  runtime::String<3> ORDEN;            // "001" ...
  runtime::String<255> PROCEDIMIENTO;  // procedure key, upper case
  runtime::String<30> PROCESO;
  runtime::String<30> MODULO;  // "Administracion", "Politicas", "Ayuda"
};
#pragma pack(pop)

static_assert(offsetof(QPRCRecord, TEXTO) == 0);
static_assert(offsetof(QPRCRecord, NORMALFG) == 100);
static_assert(offsetof(QPRCRecord, NORMALBG) == 104);
static_assert(offsetof(QPRCRecord, SELECTEDFG) == 108);
static_assert(offsetof(QPRCRecord, SELECTEDBG) == 112);
static_assert(offsetof(QPRCRecord, ICONO) == 116);
static_assert(offsetof(QPRCRecord, LEVEL) == 120);
static_assert(offsetof(QPRCRecord, BOTON) == 124);
static_assert(offsetof(QPRCRecord, ORDEN) == 125);
static_assert(offsetof(QPRCRecord, PROCEDIMIENTO) == 128);
static_assert(offsetof(QPRCRecord, PROCESO) == 383);
static_assert(offsetof(QPRCRecord, MODULO) == 413);
static_assert(sizeof(QPRCRecord) == 443);

// The record's fields by name, for the lists and for readers of the queue.
const runtime::RecordLayout& QPRCLayout();

using QPRCQueue = runtime::Queue<QPRCRecord>;

}  // namespace tavrix
