/*
 * Shows the lessons of one date under a date header, with an optional account notice on top.
 * setDate feeds the model, whose reset signal picks the list or the empty page; clicks found by
 * the delegate come back as signals and are sent on through ImSignalObject with this list's
 * FromType. An event filter on the view's viewport passes hover to the delegate. The notice
 * follows its own path: the constructor checks the switches, a request runs, and the reply shows
 * or hides the tip.
 */
#include "datelessonlistwidget.h"

#include "datelessondelegate.h"
#include "datelessonlistrequests.h"
#include "nuvcourselog/nuvcourselog.h"
#include "ui_datelessonlistwidget.h"

#include "datelessonmodel/datelessonmodel.h"
#include "lessoncardpopupwidget/lessoncardpopuparrowwidget.h"
#include "wechatserveraccounttipwidget/wechatserveraccounttipwidget.h"

#include "NuvWidgets/commonviewutils.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/iclassroommgr.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/opaquecommonpod.h"
#include "extensionsystem/extension.h"

#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace {

// The top margin while the notice is hidden, and the notice's height before it is fitted to its
// text.
constexpr int TopGap = 24;
constexpr int WeChatTipHeight = 64;
// The enter button of a lesson stays disabled while the host answers its start with this code.
constexpr uint StartPending = 2;

} // namespace

// The notice, the model and the delegate are children of this widget and go with it. They are
// created before the event filter is installed and before the notice is requested, as both work on
// them.
DateLessonListWidget::DateLessonListWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DateLessonListWidget)
{
    ui->setupUi(this);

    m_weChatTip = new WeChatServerAccountTipWidget(this);
    m_weChatTip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_weChatTip->setFixedHeight(WeChatTipHeight);
    ui->verticalLayout->insertWidget(0, m_weChatTip);
    // Hidden directly, so the layout keeps the form's margins until setWeChatTipVisible is first
    // called.
    m_weChatTip->hide();
    connect(m_weChatTip, &WeChatServerAccountTipWidget::singalClose, this,
            &DateLessonListWidget::onWeChatServerAccountTipWidgetClosed);

    ui->view->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_model = new DateLessonModel(this);
    connect(m_model, &DateLessonModel::signalDataReseted, this, &DateLessonListWidget::onModelDataChanged);

    m_delegate = new DateLessonDelegate(this);
    connect(m_delegate, &DateLessonDelegate::enterClicked, this, &DateLessonListWidget::onEnterClassroom);
    connect(m_delegate, &DateLessonDelegate::prepareClicked, this, &DateLessonListWidget::onEnterPrepareClassroom);
    connect(m_delegate, &DateLessonDelegate::playbackClicked, this, &DateLessonListWidget::onPlaybackClicked);
    connect(m_delegate, &DateLessonDelegate::studyReportClicked, this, &DateLessonListWidget::onStudyReportClicked);
    connect(m_delegate, &DateLessonDelegate::evaluateClicked, this, &DateLessonListWidget::onEvaluateClicked);
    connect(m_delegate, &DateLessonDelegate::editLessonClicked, this, &DateLessonListWidget::onEditLessonClicked);
    connect(m_delegate, &DateLessonDelegate::hoverIndex, this, &DateLessonListWidget::onHoverIndex);

    ui->view->setModel(m_model);
    ui->view->setItemDelegate(m_delegate);
    // On the viewport, not the view: that is the widget which receives the mouse events of an item
    // view.
    ui->view->viewport()->installEventFilter(this);

    // Without this service the list still works, but no start codes arrive to switch the enter
    // buttons.
    if (IClassRoomMgr *service = Extension::findObject<IClassRoomMgr>()) {
        connect(service, &IClassRoomMgr::startupClassroomResponse, this,
                &DateLessonListWidget::onClassroomEnterStateChanged);
    }

    processWeChatAccountTip();
}

DateLessonListWidget::~DateLessonListWidget()
{
    // Frees only the struct of pointers; the widgets it points to are children of this one and are
    // deleted by Qt.
    delete ui;
}

// An unchanged date is passed on as well, which initLessons and refreshLessons rely on to load the
// same day again.
void DateLessonListWidget::setDate(QDate date)
{
    m_date = date;
    updateDateHeader();
    m_model->setDate(date);
}

void DateLessonListWidget::setLanguage(const QLocale &locale)
{
    // Must come before updateDateHeader, which reads the widget's locale.
    setLocale(locale);
    if (m_date.isValid())
        updateDateHeader();
    ui->retranslateUi(this);
    // Set after retranslateUi, which would otherwise put the form's own text back.
    ui->label_nolesson->setText(qtTrId("ID_datelessonlistwidget_NoLesson"));
}

// A QWidget subclass does not draw its style sheet background by itself; it has to paint PE_Widget
// with an option filled from the widget.
void DateLessonListWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // The style sheet's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Watches without consuming: each path returns the base class's answer, so the view still handles
// the event. Clicks are not forwarded here, since an item view passes them to its delegate on its
// own.
bool DateLessonListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->view->viewport() || !m_delegate || !m_model)
        return QWidget::eventFilter(watched, event);
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Leave)
        return QWidget::eventFilter(watched, event);

    // Off the lesson cards (a group title, the empty space, outside) the row loses its hover.
    if (!CommonViewUtils::forwardHoverToDelegate(ui->view, event))
        m_arrowTip.hide();
    return QWidget::eventFilter(watched, event);
}

void DateLessonListWidget::onModelDataChanged(bool dataIsEmpty)
{
    // A model reset drops the expanded state of the groups, so they are opened again after each
    // one; otherwise only the group titles would show.
    ui->view->expandAll();
    ui->stackedWidget->setCurrentWidget(dataIsEmpty ? ui->page_empty : ui->page_lessons);
}

void DateLessonListWidget::onClassroomEnterStateChanged(quint64 courseId, quint64 classroomId, uint code)
{
    Q_UNUSED(courseId)
    if (!m_date.isValid())
        return;
    // Code 2 disables the enter button of this classroom, and any other code, success or failure,
    // enables it again.
    m_model->updateLessonButton(classroomId, code != StartPending);
}

void DateLessonListWidget::initLessons()
{
    if (m_date.isValid())
        setDate(m_date);
}

// Reloads only if the date is the one on display; it never moves the list to another day.
void DateLessonListWidget::refreshLessons(QDate date)
{
    if (date == m_date)
        setDate(m_date);
}

// The popup is created on the first hover and reused afterwards. Its progress is set before it
// pops up, so it does not appear with the previous lesson's value.
void DateLessonListWidget::onPlaybackBottonHoverEnter(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                                      QPoint point, bool isDecodeing, int value)
{
    Q_UNUSED(lesson)
    if (!m_lessonCardPopup) {
        m_lessonCardPopup = new LessonCardPopupArrowWidget(this);
        connect(m_lessonCardPopup, &LessonCardPopupArrowWidget::signal_hide, m_lessonCardPopup,
                &QWidget::hide);
    }
    // The popup is a child of this widget: the view's point goes to global and back into ours.
    const QPoint local = mapFromGlobal(ui->view->viewport()->mapToGlobal(point));
    m_lessonCardPopup->setProgressVisible(isDecodeing);
    m_lessonCardPopup->setProgress(value);
    m_lessonCardPopup->popup(local);
}

void DateLessonListWidget::onPlaybackBottonHoverLeave(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    Q_UNUSED(lesson)
    if (m_lessonCardPopup)
        m_lessonCardPopup->hide();
}

// Like the click handlers after it, this only passes the lesson on with FromType, which tells the
// receivers which list it came from.
void DateLessonListWidget::onEditLessonClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    emit ImSignalObject::instance()->signalViewClicked(lesson, FromType);
}

void DateLessonListWidget::onEnterClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    emit ImSignalObject::instance()->signalEnterClassroom(lesson, FromType);
}

void DateLessonListWidget::onEnterPrepareClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    emit ImSignalObject::instance()->signalEnterPrepareClassroom(lesson, FromType);
}

void DateLessonListWidget::onPlaybackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    // The null pointer means that no extra data goes with the request.
    emit ImSignalObject::instance()->signalPlaybackClicked(lesson, FromType, QSharedPointer<OpaqueCommonPod>());
}

void DateLessonListWidget::onStudyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    emit ImSignalObject::instance()->signalStudyReportClicked(lesson, FromType, QSharedPointer<OpaqueCommonPod>());
}

void DateLessonListWidget::onEvaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    emit ImSignalObject::instance()->signalEvaluateClicked(lesson, FromType);
}

void DateLessonListWidget::onWeChatServerAccountTipWidgetClosed()
{
    setWeChatTipVisible(false);
}

// Asks the server only if the interface language is "zh" and at least one switch is 1. The feature
// flag is read only when the background setting is not on, and both default to 0, so without
// either value there is no request.
void DateLessonListWidget::processWeChatAccountTip()
{
    if (NuvSettings::instance()->getUiLang() != QLatin1String("zh"))
        return;
    bool on = NuvSettings::instance()->getBackgroundConfig(QStringLiteral("weixinNotice"), 0).toInt() == 1;
    if (!on) {
        on = NuvEngine::CoreEngine::instance()->getFeatureFlag(QStringLiteral("weixinNotice_HuiDu"), 0).toInt()
             == 1;
    }
    if (!on)
        return;

    // Passing this as the context is what allows the raw this in the lambda: the callback is not
    // run once the widget is gone.
    DateLessonListRequests::requestWeChatNotice(
        NuvEngine::CoreEngine::instance()->getCurrentUid(), this,
        [this](const DateLessonWeChatNotice &notice) { onWeChatAccountTipReply(notice); });
}

// A failed check is logged and leaves the notice as it was. A good reply sets the text before the
// visibility, so the tip does not appear with old content.
void DateLessonListWidget::onWeChatAccountTipReply(const DateLessonWeChatNotice &notice)
{
    if (!notice.ok) {
        qCInfo(nuvCourseLog) << "wechat account notice check failed, errno" << notice.errorNo << "network error"
                             << notice.networkError;
        return;
    }
    const bool display = notice.display;
    const QString content = notice.content;
    qCInfo(nuvCourseLog) << "wechat account notice display" << display << "content" << content;
    m_weChatTip->setContentTextValue(content);
    setWeChatTipVisible(display);
    if (!display)
        return;
    // Fitted once the tip is laid out, from the event loop rather than by re-entering it here.
    QTimer::singleShot(0, this, [this, content] { fitWeChatAccountTip(content); });
}

// Adds what the text needs beyond the present height: 64 plus an extra 20 gives 84. The result
// builds on the current height, not on WeChatTipHeight, so a second fit would start from 84.
void DateLessonListWidget::fitWeChatAccountTip(const QString &content)
{
    int width = 0;
    const int extraHeight = m_weChatTip->setContentText(content, width);
    m_weChatTip->setFixedHeight(m_weChatTip->height() + extraHeight);
}

// Visibility and margin change together: the notice takes the place of the 24-pixel gap at the
// top, and hiding it brings the gap back.
void DateLessonListWidget::setWeChatTipVisible(bool visible)
{
    m_weChatTip->setVisible(visible);
    ui->verticalLayout->setContentsMargins(0, visible ? 0 : TopGap, 0, 0);
}

// Two-digit day, short month and full weekday name, in the widget's own locale; the fifth of a
// month reads "05".
void DateLessonListWidget::updateDateHeader()
{
    const QLocale locale = this->locale();
    ui->label_date->setText(locale.toString(m_date, QStringLiteral("dd")));
    ui->label_month->setText(locale.toString(m_date, QStringLiteral("MMM")));
    ui->label_week->setText(locale.toString(m_date, QStringLiteral("dddd")));
}

void DateLessonListWidget::onHoverIndex(const QModelIndex &index, const QPoint &point, const QString &text,
                                        bool isHide)
{
    m_arrowTip.update(ui->view->viewport(), point, text, isHide);
    // The hover state is kept in the delegate, so the model reports no change and the row has to
    // be repainted explicitly.
    ui->view->update(index);
}
