#include "lessondetailblocks.h"

#include "NuvUtils/globalstyle.h"
#include "NuvWidgets/icontextview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

namespace LessonDetailBlocks {

QWidget *leftSpaced(QWidget *widget, int spacing, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(spacing);
    layout->addWidget(widget);
    return holder;
}

QWidget *captionedRow(const QString &title, QWidget *value, bool addStretch, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    auto *caption = new QLabel(title + QStringLiteral(": "), row);
    caption->setTextFormat(Qt::PlainText);
    GlobalStyle::getInstance()->applyCurrentStyle(caption, QStringLiteral("QLabel_IMMainStyle_50Alpha"));
    layout->addWidget(caption);
    value->setParent(row);
    layout->addWidget(value);
    if (addStretch)
        layout->addStretch();
    return row;
}

QLabel *recordTag(QWidget *row, const char *objectName, const char *textId)
{
    auto *tag = new QLabel(qtTrId(textId), row);
    tag->setObjectName(QString::fromLatin1(objectName));
    tag->setFixedHeight(16);
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    GlobalStyle::getInstance()->applyCurrentStyle(tag, QStringLiteral("QLabel_IMLessonRecord"));
    GlobalStyle::getInstance()->applyCurrentFontSize(tag, 10, QFont::Normal);
    row->layout()->addWidget(tag);
    return tag;
}

HorizontalIconTextView *iconTextItem(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *item = new HorizontalIconTextView(parent);
    item->setProperty("clsName", QStringLiteral("kecheng"));
    item->setFixedSize(185, 52);
    item->setCursor(Qt::PointingHandCursor);
    item->getTextLabel()->setWordWrap(true);
    item->setText(text);
    item->getLayout()->setSpacing(8);
    item->getLayout()->setContentsMargins(12, 0, 0, 0);
    item->getLayout()->addStretch();
    item->getIconLabel()->setFixedSize(36, 36);
    item->setObjectName(objectName);
    return item;
}

} // namespace LessonDetailBlocks
