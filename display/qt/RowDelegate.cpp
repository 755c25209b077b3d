/*
 * Paints a list row as background, shortened text and focus frame, and tells the view how much
 * room the row wants. Painting and measuring both start from initStyleOption, so they work from
 * the same text and font. The indent, alignment and row height are read afresh on each call;
 * setting them does not by itself repaint or lay out the view.
 */
#include "display/qt/RowDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace qtdisplay {
namespace {

constexpr int kMargin = 2;  // pixels between the text and the row's edges

// An invalid QColor means the row sets no colour for the role, so callers test isValid() before
// using it.
QColor RoleColour(const QModelIndex& index, int role) {
  const QVariant value = index.data(role);
  return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

// Gives the horizontal part only. Decimal text is set flush right, not lined up on its decimal
// point.
Qt::Alignment ToQt(runtime::Align align) {
  switch (align) {
    case runtime::Align::Right:
    case runtime::Align::Decimal: return Qt::AlignRight;
    case runtime::Align::Centre: return Qt::AlignHCenter;
    case runtime::Align::Left: break;
  }
  return Qt::AlignLeft;
}

}  // namespace

RowDelegate::RowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                           : QPalette::Inactive;
  QColor background = RoleColour(index, selected ? kSelectedBackgroundRole : kNormalBackgroundRole);
  QColor foreground = RoleColour(index, selected ? kSelectedForegroundRole : kNormalForegroundRole);
  // An unselected row without a colour keeps an invalid background and is not filled, so what the
  // view drew beneath stays.
  if (selected && !background.isValid()) background = item.palette.color(group, QPalette::Highlight);
  // A disabled row loses its own text colour to the palette's, but keeps its own background.
  if (!foreground.isValid() || group == QPalette::Disabled) {
    foreground = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  }

  painter->save();
  if (background.isValid()) painter->fillRect(item.rect, background);
  painter->setFont(item.font);
  painter->setPen(foreground);
  // With an indent of 10, a row 100 pixels wide leaves 100 - 12 - 2 = 86 for the text.
  const QRect text_area = item.rect.adjusted(kMargin + indent_, 0, -kMargin, 0);
  const QString text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, text_area.width());
  painter->drawText(text_area, Qt::AlignVCenter | ToQt(align_) | Qt::TextSingleLine, text);
  if (item.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies just the base part that both option types share, such as the rectangle, state and
    // palette.
    focus.QStyleOption::operator=(item);
    focus.backgroundColor = background.isValid() ? background : item.palette.color(group, QPalette::Base);
    const QWidget* widget = item.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  // Must match the margins in paint, or text that should fit is elided: 80 pixels of text with an
  // indent of 10 asks for 94.
  const int width = item.fontMetrics.horizontalAdvance(item.text) + indent_ + 2 * kMargin;
  const int height = row_height_ > 0 ? row_height_ : item.fontMetrics.height() + 2;
  return QSize(width, height);
}

}  // namespace qtdisplay
