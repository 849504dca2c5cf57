/*
 * Paints each catalogue row from the roles the item model supplies: first the background, then the
 * highlight if the row is the catalogue's selected one. A group row then gets its expander glyph,
 * its group icon and a bold black caption; a profile row gets an indented caption. Captions are
 * cut with an ellipsis on the right so they fit the row, and every row reports the same height, as
 * the list's uniform item sizes expect.
 */
#include "profiles/catalogue_delegate.h"

#include <QPainter>

#include "profiles/catalogue_item_model.h"
#include "profiles/group_icons.h"
#include "profiles/list_height.h"

namespace zarvex {
namespace {

// Offsets from the row's left edge after its 3-pixel inset.
constexpr int kInset = 3;
constexpr int kGlyphLeft = 1;
constexpr int kIconLeft = 20;
// Group captions start 20 pixels further right than profile captions, so they clear the group icon
// drawn at kIconLeft.
constexpr int kGroupTextLeft = 45;
constexpr int kProfileTextLeft = 25;
constexpr int kTextTop = 2;

}  // namespace

// For a row spanning x 0 to 99, the fill covers 2 to 97 and the frame's rectangle starts one pixel
// further out, at 1.
void PaintHighlight(QPainter* painter, const QRect& row) {
    painter->fillRect(row.adjusted(2, 2, -2, -2), CatalogueHighlight);
    painter->setPen(CatalogueHighlightFrame);
    painter->drawRect(row.adjusted(1, 1, -2, -2));
}

void TCatalogueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QRect row = option.rect;
    const bool highlighted = index.data(TCatalogueItemModel::HighlightedRole).toBool();
    const bool group = index.data(TCatalogueItemModel::IsGroupRole).toBool();

    // Saving and restoring stops this row's bold font and pen colour from carrying over to the
    // next row painted with the same painter.
    painter->save();
    painter->fillRect(row, CatalogueBackground);
    if (highlighted) PaintHighlight(painter, row);

    const int left = row.left() + kInset;
    QFont font = option.font;
    int textLeft = left + kProfileTextLeft;
    QColor text = highlighted ? QColor(Qt::black) : CatalogueProfileText;
    if (group) {
        const bool collapsed = index.data(TCatalogueItemModel::CollapsedRole).toBool();
        const QPixmap& glyph = ExpanderGlyph(!collapsed);
        painter->drawPixmap(left + kGlyphLeft, row.top() + (row.height() - glyph.height()) / 2, glyph);
        painter->drawPixmap(left + kIconLeft, row.top(),
                            GroupIcon(index.data(TCatalogueItemModel::CodeRole).toInt()));
        font.setBold(true);
        textLeft = left + kGroupTextLeft;
        text = Qt::black;
    }

    painter->setFont(font);
    painter->setPen(text);
    // For a row 200 wide at x 0, a profile caption starts at 28 and gets 199 - 3 - 28 = 168 pixels
    // before it is elided.
    const QRect textRect(textLeft, row.top() + kTextTop, row.right() - kInset - textLeft,
                         row.height() - kTextTop);
    const QString caption = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                          Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    painter->restore();
}

QSize TCatalogueDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {option.rect.width(), CatalogueRowHeight};
}

}  // namespace zarvex
