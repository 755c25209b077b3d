#include "display/qt/EntryView.h"

#include "display/qt/Latin1Validator.h"
#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"

namespace qtdisplay {
namespace {
constexpr int kUnlimited = 32767;  // QLineEdit's own limit
}

EntryView::EntryView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), entry_(new QLineEdit(client)) {
  auto* validator = new Latin1Validator(entry_);
  entry_->setValidator(validator);
  QObject::connect(validator, &Latin1Validator::Refused, entry_,
                   [this](const QString& character) { Host().ShowHint(entry_, RefusedHint(character)); });
  QObject::connect(entry_, &QLineEdit::returnPressed, entry_, [this] { Accept(); });
}

void EntryView::Accept() {
  const QByteArray utf8 = entry_->text().toUtf8();
  const runtime::Latin1Result latin1 =
      runtime::Utf8ToLatin1(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (latin1.replaced != 0) {
    // The validator keeps such characters out; should one come in anyway
    // (an input method bypassing it), it is refused here, not stored as '?'.
    Host().ShowHint(entry_, RefusedHint(QStringLiteral("?")));
    return;
  }
  runtime::Input input;
  input.kind = runtime::InputKind::Accept;
  input.value = latin1.text;
  Post(std::move(input));
}

void EntryView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*,
                          const runtime::ControlChanges& changes) {
  entry_->setMaxLength(now.max_length > 0 ? static_cast<int>(std::min<std::size_t>(now.max_length, kUnlimited))
                                          : kUnlimited);
  if (changes.value) {
    // Fixed fields come blank-padded; the person sees the text without the padding.
    entry_->setText(FromLatin1(std::string(runtime::Clip(now.value))));
  }
}

}  // namespace qtdisplay
