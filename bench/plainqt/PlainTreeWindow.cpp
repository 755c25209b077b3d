/*
 * Builds the whole window in one pass from constants. Places are written in dialog units and
 * become pixels through the client font, so that font is made before any widget is placed. One row
 * table fills both the tree and the flat list. The search controls are siblings of the tab sheet
 * rather than children of its page, so stacking order decides what is visible. Qt's parent links
 * own the widgets.
 */
#include "PlainTreeWindow.h"

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace plainqt {
namespace {

// Only the sign of the level is read here: a row that is not negative goes under the last negative
// one before it.
struct Row {
  int level;  // negative: a folded branch
  const char* text;
};

// The rows the suite's tree shows for a user with every right.
constexpr std::array<Row, 17> kRows{{
    {-1, "Administracion"},
    {2, "Politicas"},
    {2, "Formatos Generales"},
    {2, "Creacion de Formatos Patron"},
    {2, "Referencias de Multiples Relaciones"},
    {2, "Estructura Administrativa"},
    {2, "Compañias para Estructuras Administrativas"},
    {2, "Tablas de Estructura Administrativa"},
    {2, "Variables Generales de Usuario"},
    {2, "Instalación de Archivos"},
    {2, "___________________________________"},
    {2, "Companias de Acceso"},
    {2, "Administracion de Seguridad"},
    {-1, "Ayuda"},
    {2, "Registro"},
    {2, "Buscar Ayuda sobre..."},
    {2, "Generar Ayuda sobre..."},
}};

// Places in dialog units of the window's font.
class Units {
 public:
  // The width is the average advance of the 52 letters, rounded to the nearest pixel: 338 pixels
  // give 338 / 26 = 13, plus 1 is 14, halved is 7 for an average of 6.5. The lower bound of 1
  // keeps places from collapsing to nothing.
  explicit Units(const QFont& font) {
    const QFontMetrics metrics(font);
    width_ = std::max(
        1,
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
            2);
    height_ = std::max(1, metrics.height());
  }
  // A horizontal unit is a quarter of the width and a vertical one an eighth of the height.
  // Multiplying before dividing keeps the fraction until the end: with width 6 and height 13,
  // Place(3, 54, 216, 14) gives x 4, y 87, width 324 and height 22.
  QRect Place(int x, int y, int width, int height) const {
    return QRect(x * width_ / 4, y * height_ / 8, width * width_ / 4, height * height_ / 8);
  }

 private:
  int width_ = 1;
  int height_ = 1;
};

// Qt takes the first family it can find, so their order is the order of preference; the style hint
// guides the choice when none is present.
QFont Font(const QStringList& families, int points, QFont::Weight weight) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points);
  font.setWeight(weight);
  return font;
}

// Roles not set in this fresh palette are still inherited, so text and selection colours stay as
// they were.
void White(QWidget* widget) {
  QPalette palette;
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::Button, Qt::white);
  widget->setPalette(palette);
}

QPushButton* Button(QWidget* client, QRect place, const QString& text, const QString& icon, QSize icon_size) {
  auto* button = new QPushButton(text, client);
  button->setAutoDefault(false);
  button->setGeometry(place);
  if (!icon.isEmpty()) {
    button->setIcon(QIcon(icon));
    button->setIconSize(icon_size);
  }
  return button;
}

}  // namespace

PlainTreeWindow::PlainTreeWindow() {
  setWindowTitle(QStringLiteral("Administracion"));
  setWindowIcon(QIcon(QStringLiteral(":/plain/tavrix.ico")));
  auto* client = new QWidget(this);
  setCentralWidget(client);
  // Without this a plain child widget does not fill itself with the Window colour set below.
  client->setAutoFillBackground(true);
  const QFont font =
      Font({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")},
           8, QFont::Normal);
  // Children inherit this font, so the controls match the units; the tree sets its own.
  client->setFont(font);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, QColor(0xC8, 0xDE, 0xE3));
  client->setPalette(palette);
  statusBar()->setSizeGripEnabled(true);
  const Units units(font);

  Button(client, units.Place(3, 54, 216, 14), QStringLiteral("Definidos por Usuario"), QString(), QSize());

  auto* tree = new QTreeWidget(client);
  tree->setGeometry(units.Place(4, 68, 215, 300));
  tree->setFont(Font({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")},
                     8, QFont::Bold));
  White(tree);
  tree->setColumnCount(1);
  tree->setHeaderHidden(true);
  // Lets the view measure one row instead of all of them, which holds because each row is a single
  // line in the same font.
  tree->setUniformRowHeights(true);
  tree->setIndentation(16);
  tree->header()->setStretchLastSection(true);
  QTreeWidgetItem* branch = nullptr;
  for (const Row& row : kRows) {
    // The table must start with a negative row, because branch is null until one has been read.
    // Nothing expands the branches, so they open folded.
    auto* item = row.level < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(branch);
    item->setText(0, QString::fromUtf8(row.text));
    item->setToolTip(0, QStringLiteral("Nombre del Procedimiento"));
    if (row.level < 0) branch = item;
  }
  // Set on the viewport so that the rows show the hand but the scroll bars do not.
  tree->viewport()->setCursor(QCursor(QPixmap(QStringLiteral(":/plain/mano.cur"))));

  auto* sheet = new QTabWidget(client);
  sheet->setGeometry(units.Place(4, 4, 215, 48));
  sheet->addTab(new QWidget, QString());

  auto* exact = new QCheckBox(client);
  exact->setGeometry(units.Place(199, 19, 13, 10));
  exact->setToolTip(QStringLiteral("Exactamente"));
  auto* find = new QLineEdit(client);
  find->setGeometry(units.Place(7, 19, 14, 10));
  find->setMaxLength(255);
  find->setToolTip(QStringLiteral("Buscar"));
  White(find);
  auto* flat = new QComboBox(client);
  flat->setGeometry(units.Place(24, 19, 173, 10));
  flat->setMaxVisibleItems(35);
  White(flat);
  // Branches are added too, so an index in this list is the same as the index in kRows.
  for (const Row& row : kRows) flat->addItem(QString::fromUtf8(row.text));
  Button(client, units.Place(98, 33, 62, 15), QStringLiteral("&Expandir Todo"), QStringLiteral(":/plain/expandir.ico"),
         QSize(20, 20));
  Button(client, units.Place(25, 33, 62, 15), QStringLiteral("Contraer Todo"), QStringLiteral(":/plain/contraer.ico"),
         QSize(20, 20));
  Button(client, units.Place(171, 33, 33, 15), QString(), QStringLiteral(":/plain/subir1.ico"), QSize(20, 17))
      ->setToolTip(QStringLiteral("Ocultar"));
  // The sheet lies under the controls that stand on it.
  sheet->lower();

  // The places are relative to the central widget, but resize covers the status bar as well, so
  // its height is added.
  const QRect size = units.Place(0, 0, 224, 372);
  resize(size.width(), size.height() + statusBar()->sizeHint().height());
}

}  // namespace plainqt
