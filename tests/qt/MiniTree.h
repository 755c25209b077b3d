#pragma once
// Test help: a few of the tree window's reactions over its state, done the
// way the module does them, so that the display's tests can see an effect of
// their input in the widgets without the module: the search selects the next
// entry whose text holds the typed one, "Expandir Todo" opens every branch,
// Alt+F12 asks a question and notes the answer, a resize makes the tree
// follow the window.

#include <cstdlib>
#include <string>

#include "KnownTreeWindow.h"
#include "runtime/WindowHost.h"
#include "runtime/text/Text.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "runtime/window/Window.h"

namespace qttest {

inline constexpr const char* kQuestion = "Define Seguridad en TAVRIX| para el Procedimiento :| ? TavRIX:TreeApp";

inline runtime::testing_support::WindowHost::OnEvent MiniTree(TreeVariables& vars) {
  return [&vars](runtime::Window& window, runtime::testing_support::WindowHost& host) {
    namespace event = runtime::event;
    switch (window.Event()) {
      case event::kOpenWindow: window.Alert(runtime::key::kAlt | runtime::key::kF12); break;
      case event::kAccepted:
        if (window.Accepted() == LOC_FIND) {
          const std::string wanted = runtime::Upper(vars.state.LOC.FIND.Clipped());
          tavrix::QPRCQueue& queue = vars.state.QPRCQ;
          for (std::size_t row = static_cast<std::size_t>(window.Choice(LIST1)) + 1; row <= queue.Records(); ++row) {
            queue.Get(row);
            const std::string text = runtime::Upper(queue.Buffer().TEXTO.Clipped());
            if (runtime::InString(wanted, text) != 0) {
              window.Select(LIST1, static_cast<std::int32_t>(row));
              host.Note("found " + std::to_string(row));
              break;
            }
          }
        } else if (window.Accepted() == BUTTON7) {
          tavrix::QPRCQueue& queue = vars.state.QPRCQ;
          for (std::size_t row = 1; row <= queue.Records(); ++row) {
            queue.Get(row);
            queue.Buffer().LEVEL = std::abs(queue.Buffer().LEVEL);
            queue.Put();
          }
        }
        window.Display();
        break;
      case event::kAlertKey:
        if (window.KeyCode() == (runtime::key::kAlt | runtime::key::kF12)) {
          const runtime::Button answer =
              window.Message(kQuestion, "TAVRIX VERSION 1.0", runtime::MessageIcon::Information,
                             runtime::Button::Yes | runtime::Button::Cancel, runtime::Button::Cancel, 2);
          host.Note(std::string("answer ") + runtime::Name(answer));
        }
        break;
      case event::kResized: {
        const runtime::Position window_place = window.GetPosition(0);
        window.SetPosition(LIST1, std::nullopt, std::nullopt, window_place.width - 9, window_place.height - 89);
        break;
      }
      default: break;
    }
  };
}

// Entries of a small tree: two branches, the second folded, and colours on the first row.
inline void AddEntries(TreeVariables& vars) {
  vars.Add("Administracion", 1, 0x00800000, 0x00400000);
  vars.Add("Formatos Generales", 2);
  vars.Add("Creacion de Formatos Patron", 2);
  vars.Add("Estructuras Administrativas", -2);
  vars.Add("Variables de Usuario", 3);
  vars.Add("Ayuda", 1);
  vars.Add("Indice de la Ayuda", 2);
}

}  // namespace qttest
