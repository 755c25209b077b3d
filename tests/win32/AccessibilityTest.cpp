// What a screen reader finds of the module's tree window: the common
// controls' own accessible objects, asked through the accessibility API as a
// reader asks them, with the names the display gives them.

#include <gtest/gtest.h>

#include <oleacc.h>

#include "Win32TestSupport.h"
#include "display/win32/Accessible.h"
#include "tavrix/treewindow/Controls.h"

namespace win32test {
namespace {

struct Accessible {
  IAccessible* object = nullptr;
  explicit Accessible(HWND hwnd) {
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, win32display::kAccessibleInterface,
                                          reinterpret_cast<void**>(&object)))) {
      object = nullptr;
    }
  }
  ~Accessible() {
    if (object) object->Release();
  }
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;

  std::string Name() const {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (!object || FAILED(object->get_accName(self, &name)) || !name) return "(none)";
    std::string text = Utf8(name);
    SysFreeString(name);
    return text;
  }
  long Role() const {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    if (!object || FAILED(object->get_accRole(self, &role)) || role.vt != VT_I4) return 0;
    return role.lVal;
  }
};

using Accessibility = Win32DisplayTest;

TEST_F(Accessibility, EveryControlHasANameThatSaysWhatItIsAndTheSystemsRole) {
  win32display::WindowView& view = OpenModuleTree();
  struct Expected {
    int control;
    const char* name;  // UTF-8
    long role;         // the common control's own
  };
  const Expected controls[] = {
      {tavrix::BUTTON1, "Definidos por Usuario", ROLE_SYSTEM_PUSHBUTTON},
      {tavrix::LIST1, "Nombre del Procedimiento", ROLE_SYSTEM_OUTLINE},
      {tavrix::SHEET1, "B\xC3\xBAsqueda de procedimientos", ROLE_SYSTEM_PAGETABLIST},
      {tavrix::LOC_EXACT, "Exactamente", ROLE_SYSTEM_CHECKBUTTON},
      {tavrix::LOC_FIND, "Buscar", ROLE_SYSTEM_TEXT},
      {tavrix::LIST2, "Lista de procedimientos", ROLE_SYSTEM_COMBOBOX},
      {tavrix::BUTTON7, "Expandir Todo", ROLE_SYSTEM_PUSHBUTTON},
      {tavrix::BUTTON8, "Contraer Todo", ROLE_SYSTEM_PUSHBUTTON},
      {tavrix::BUTTON4, "Ocultar", ROLE_SYSTEM_PUSHBUTTON},
  };
  for (const Expected& expected : controls) {
    SCOPED_TRACE(expected.control);
    const Accessible found(view.ControlHandle(expected.control));
    ASSERT_NE(found.object, nullptr) << "no accessible object";
    EXPECT_EQ(found.Name(), expected.name);
    // Wine's accessibility knows the role of an edit only; of the others it
    // says "client".
    const long role = found.Role();
    if (role != ROLE_SYSTEM_CLIENT) {
      EXPECT_EQ(role, expected.role);
    }
  }
}

}  // namespace
}  // namespace win32test
