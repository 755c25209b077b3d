/*
 * Checks the whole text of an edit and reports the first character beyond Latin-1 before refusing
 * it.
 */
#include "display/qt/Latin1Validator.h"

namespace qtdisplay {

Latin1Validator::Latin1Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Latin1Validator::validate(QString& input, int& position) const {
  // Whole code points are compared, so a character stored as a surrogate pair is reported in one
  // piece.
  const QList<uint> characters = input.toUcs4();
  for (uint character : characters) {
    if (character > 0xFF) {
      emit Refused(QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1));
      return Invalid;
    }
  }
  return Acceptable;
}

QString RefusedHint(const QString& character) {
  return QStringLiteral("«%1» no se puede escribir aquí: solo caracteres de ISO 8859-1 (Latin-1)").arg(character);
}

}  // namespace qtdisplay
