/*
 * Shows the seat-number help inside a modal dialog. execInDialog creates the dialog, gives it a
 * new legend as centre widget, runs it and returns its result. showAt is the other way in: it
 * places the legend itself, with the position function of the first design. Closing the legend
 * deletes it, while Escape only hides it.
 */
#include "seatnumlegendwidgetnew.h"

#include "seatnumlegendsections.h"
#include "seatnumlegendwidget.h"

#include "NuvUtils/globalstyle.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodal.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

enum : int {
    // The frame's dialog kind of the form's help windows.
    HelpDialogType = 2,
    LegendWidth = 544,
    LegendHeight = 600,
};

} // namespace

SeatNumLegendWidgetNew::SeatNumLegendWidgetNew(QWidget *parent, bool touchEnabled)
    : QWidget(parent)
{
    Q_UNUSED(touchEnabled)
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // close(), as onEnter calls it, also frees the object, so a pointer to the legend is not to be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setObjectName(QStringLiteral("SeatNumLegendWidget"));
    setStyleSheet(SeatNumLegendSections::styleSheet());

    const SeatNumLegendSections::Language language = SeatNumLegendSections::currentLanguage();
    m_textWidth = language.textWidth;
    setFixedSize(LegendWidth, LegendHeight);
    m_contentMargins = SeatNumLegendSections::contentMargins();
    m_frameWidget = SeatNumLegendSections::buildFrame(this, this, language, false);
}

SeatNumLegendWidgetNew::~SeatNumLegendWidgetNew() = default;

int SeatNumLegendWidgetNew::execInDialog(QWidget *formView)
{
    auto *dialog = new NuvCustomNormalDialog(HelpDialogType, formView, Qt::WindowFlags(), nullptr, false);
    dialog->setSendCloseStatus(false);
    // The title bar's text sits five spaces in from its edge.
    dialog->setTitleText(QStringLiteral("     ") + qtTrId("ID_lmsCreateCourse_OnStageNum"));
    dialog->setCenterWidget(new SeatNumLegendWidgetNew(formView, true), true);
    // When execOwned yields no result, the caller gets Rejected, as for a dialog that was
    // dismissed.
    return NuvModal::execOwned(dialog, formView).value_or(QDialog::Rejected);
}

void SeatNumLegendWidgetNew::showAt(const QPoint &anchor)
{
    move(seatNumLegendPosition(anchor, size()));
    show();
    raise();
}

void SeatNumLegendWidgetNew::onEnter()
{
    close();
}

bool SeatNumLegendWidgetNew::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void SeatNumLegendWidgetNew::keyPressEvent(QKeyEvent *event)
{
    // Hiding is not closing, so WA_DeleteOnClose does not apply here. The base handler then leaves
    // the key unaccepted, which passes it on to the parent widget when the legend is embedded.
    if (event->key() == Qt::Key_Escape)
        hide();
    QWidget::keyPressEvent(event);
}

void SeatNumLegendWidgetNew::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(&painter, this);
    QWidget::paintEvent(event);
}

void SeatNumLegendWidgetNew::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void SeatNumLegendWidgetNew::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
