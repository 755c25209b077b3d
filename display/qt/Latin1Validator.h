#pragma once
// Keeps an entry to what ISO 8859-1 can hold: an edit that would bring in a
// character above U+00FF is refused whole, so nothing is ever stored as '?'.
// Refused() tells the entry's window, which shows the person why. GUI thread.

#include <QValidator>

namespace qtdisplay {

class Latin1Validator final : public QValidator {
  Q_OBJECT
 public:
  explicit Latin1Validator(QObject* parent = nullptr);
  State validate(QString& input, int& position) const override;

 signals:
  // The first character of a refused edit that Latin-1 cannot hold.
  void Refused(const QString& character) const;
};

// The text for the person when `character` was refused.
QString RefusedHint(const QString& character);

}  // namespace qtdisplay
