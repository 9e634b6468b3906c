#pragma once

#include <QColor>
#include <QtGlobal>

// The look both lesson lists give their cards.
namespace LessonCardStyle {

constexpr qreal CardRadius = 4;
// The action column at a card's right end, and the icon slots left of it.
constexpr qreal ActionColumnWidth = 94;
constexpr qreal IconSlotWidth = 28;
constexpr qreal IconSlotGap = 12;
// The first icon slot ends this far in from the card's right edge.
constexpr qreal IconSlotRightInset = 16;

inline const QColor CardBorder{0xe8, 0xe8, 0xe8};
inline const QColor GroupTitle{0x23, 0x23, 0x23};
inline const QColor GreyText{0x99, 0x99, 0x99};
inline const QColor Accent{0x00, 0x92, 0x65};
inline const QColor EnterHover{0x0c, 0x89, 0x62};
inline const QColor EnterPressed{0x00, 0x83, 0x5a};
inline const QColor ProgressIdle{0x66, 0x66, 0x66};

} // namespace LessonCardStyle
