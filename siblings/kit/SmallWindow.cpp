/*
 * Turns a SmallWindowContent into a runtime window and runs its event loop. The private part first
 * queues the list's rows, then lays out the controls from top to bottom while numbering them from
 * 1, and last builds the window from that description. The numbers noted during the layout are
 * what the accessors return and what Run compares events with. A close request, the close button
 * and Escape end in the same Close call; other events go to the hook.
 */
#include "siblings/kit/SmallWindow.h"

#include <algorithm>
#include <utility>

#include "runtime/description/WindowDescription.h"
#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"

namespace siblingkit {
namespace {

// Places in dialog units.
constexpr int kMargin = 8;
constexpr int kWidth = 240;
constexpr int kLineHeight = 10;
constexpr int kLineStep = 12;
constexpr int kListHeight = 84;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 14;
// One button and the gap of 6 to the next: 54 units.
constexpr int kButtonStep = kButtonWidth + 6;

}  // namespace

// A row of the window's list. Not in the unnamed namespace: the window's
// private part, which has external linkage, holds a queue of them.
struct SmallWindowRow {
  // The length matches the @s120@ picture in the list's format; change both together.
  runtime::String<120> TEXTO;
};

namespace {

runtime::RecordLayout RowLayout() {
  return runtime::RecordLayout::Of<SmallWindowRow>({runtime::Field("TEXTO", &SmallWindowRow::TEXTO)});
}

}  // namespace

struct SmallWindow::Private {
  // The order matters: BuildDescription sets list_control, which decides whether the queue is
  // bound, and the window needs both the finished description and the bindings.
  explicit Private(SmallWindowContent content) : content(std::move(content)), layout(RowLayout()), rows(&layout) {
    // Reads the member through `this`, since the parameter of the same name has already been moved
    // from.
    for (const std::string& text : this->content.rows) {
      rows.Buffer().TEXTO = text;
      rows.Add();
    }
    BuildDescription();
    std::vector<std::pair<int, runtime::Binding>> bindings;
    if (list_control != 0) bindings.emplace_back(list_control, runtime::Binding::Of(rows));
    window = std::make_unique<runtime::Window>(description, std::move(bindings));
  }

  void BuildDescription() {
    description.name = content.name;
    description.window_name = "WINDOW";
    description.title = content.title;
    description.width = kWidth;
    int y = kMargin;
    int number = 0;
    for (const std::string& line : content.lines) {
      runtime::ControlDescription prompt;
      prompt.number = ++number;
      prompt.name = "?PROMPT" + std::to_string(number);
      prompt.kind = runtime::ControlKind::Prompt;
      prompt.place = {kMargin, y, kWidth - 2 * kMargin, kLineHeight};
      prompt.text = line;
      description.controls.push_back(std::move(prompt));
      y += kLineStep;
    }
    if (content.list == WithList::Yes) {
      runtime::ControlDescription list;
      list.number = list_control = ++number;
      list.name = "?LIST";
      list.kind = runtime::ControlKind::List;
      list.place = {kMargin, y, kWidth - 2 * kMargin, kListHeight};
      // The column is 4 units narrower than the list: 240 - 16 - 4 gives "220L(2)@s120@".
      list.format = std::to_string(kWidth - 2 * kMargin - 4) + "L(2)@s120@";
      list.binding = "ROWS";
      description.controls.push_back(std::move(list));
      y += kListHeight + 4;
    }
    y += 4;
    // The buttons sit in one row, the close button at the right.
    const std::size_t count = content.buttons.size() + 1;
    // The 6 takes back the gap after the last button, so that the row ends at the right margin.
    // With the close button alone x is 240 - 8 - 54 + 6 = 184, and 184 + 48 = 232; with one more
    // button the row starts at 130.
    int x = kWidth - kMargin - static_cast<int>(count) * kButtonStep + 6;
    // From five buttons on, the sum falls below the margin (-32 for five), so the row starts at
    // the margin instead.
    x = std::max(x, kMargin);
    // Without buttons of the caller's this is the close button's own number.
    first_button = number + 1;
    for (std::size_t i = 0; i < count; ++i) {
      runtime::ControlDescription button;
      button.number = ++number;
      const bool is_close = i + 1 == count;
      button.name = is_close ? "?CLOSE" : "?BUTTON" + std::to_string(i + 1);
      button.kind = runtime::ControlKind::Button;
      button.place = {x, y, kButtonWidth, kButtonHeight};
      button.text = is_close ? kCloseText : content.buttons[i];
      description.controls.push_back(std::move(button));
      x += kButtonStep;
    }
    close_control = number;
    // Two lines and no list give y = 8 + 2 * 12 + 4 = 36 and a height of 36 + 14 + 8 = 58.
    description.height = y + kButtonHeight + kMargin;
  }

  SmallWindowContent content;
  runtime::RecordLayout layout;  // describes `rows`; outlives it
  runtime::Queue<SmallWindowRow> rows;
  runtime::WindowDescription description;  // outlives `window`
  // 0 can mean "no list" because control numbers start at 1.
  int list_control = 0;
  int first_button = 0;
  int close_control = 0;
  // Last, so that it closes before the queue and the description it reads.
  std::unique_ptr<runtime::Window> window;
};

SmallWindow::SmallWindow(SmallWindowContent content) : private_(std::make_unique<Private>(std::move(content))) {}

SmallWindow::~SmallWindow() = default;

runtime::Window& SmallWindow::Window() { return *private_->window; }

// Holds because BuildDescription numbers the lines before anything else; the index is not checked
// against the number of lines.
int SmallWindow::LineControl(std::size_t index) const { return static_cast<int>(index) + 1; }
int SmallWindow::ListControl() const { return private_->list_control; }
int SmallWindow::ButtonControl(std::size_t index) const { return private_->first_button + static_cast<int>(index); }
int SmallWindow::CloseControl() const { return private_->close_control; }

void SmallWindow::Show() {
  // RunProcedure shows the window before it calls Run, which calls Show again; the second call
  // does nothing.
  if (!private_->window->Shown()) private_->window->Show();
}

void SmallWindow::Run(const EventHook& hook) {
  runtime::Window& window = *private_->window;
  Show();
  // Escape closes the window, as its close button does.
  window.Alert(runtime::key::kEsc);
  while (window.Accept()) {
    const int event = window.Event();
    const bool close_pressed = event == runtime::event::kAccepted && window.Accepted() == private_->close_control;
    const bool escape = event == runtime::event::kAlertKey && window.KeyCode() == runtime::key::kEsc;
    if (event == runtime::event::kCloseWindow || close_pressed || escape) {
      window.Close();
      // Back to Accept, which ends the loop once the window is closed; the hook does not hear of
      // the closing event.
      continue;
    }
    if (hook) hook(*this);
  }
}

}  // namespace siblingkit
