#include "tavrix/menu/MenuEntry.h"

namespace tavrix {

const runtime::RecordLayout& QPRCLayout() {
  // Every field, in the record's order: the tree list takes its row
  // attributes from the fields that follow TEXTO in this order, and the help
  // library and the console read the record by these names.
  static const runtime::RecordLayout layout = runtime::RecordLayout::Of<QPRCRecord>({
      runtime::Field("TEXTO", &QPRCRecord::TEXTO),
      runtime::Field("NORMALFG", &QPRCRecord::NORMALFG),
      runtime::Field("NORMALBG", &QPRCRecord::NORMALBG),
      runtime::Field("SELECTEDFG", &QPRCRecord::SELECTEDFG),
      runtime::Field("SELECTEDBG", &QPRCRecord::SELECTEDBG),
      runtime::Field("ICONO", &QPRCRecord::ICONO),
      runtime::Field("LEVEL", &QPRCRecord::LEVEL),
      runtime::Field("BOTON", &QPRCRecord::BOTON),
      runtime::Field("ORDEN", &QPRCRecord::ORDEN),
      runtime::Field("PROCEDIMIENTO", &QPRCRecord::PROCEDIMIENTO),
      runtime::Field("PROCESO", &QPRCRecord::PROCESO),
      runtime::Field("MODULO", &QPRCRecord::MODULO),
  });
  return layout;
}

}  // namespace tavrix
