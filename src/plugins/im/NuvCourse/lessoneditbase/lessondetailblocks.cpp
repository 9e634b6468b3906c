/*
 * Builds small rows of widgets for lesson dialogs and carries out steps such dialogs share:
 * filling a student list, showing and copying a link, counting loads, closing, and reporting a
 * failed deletion. The functions keep no state of their own; dialog, labels and load counter come
 * from the caller, and new widgets go back as return values or through reference parameters. Qt
 * parents own what is built. Several functions count on a label's parent widget being its row, so
 * moving a label into another container changes what gets hidden or shown.
 */
#include "lessondetailblocks.h"

#include "cstudentlistwidget.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "WebProxyEngine/webproxyerror.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

namespace {

const int kAvatarSize = 30;
const char kFrameClassName[] = "NuvCustomNormalDialog";
// The fact rows' text, in pixels as the pages' other texts: a point size would grow with the font
// DPI until the rows run past the detail's edge.
const int kRowTextPixels = 16;

} // namespace

namespace LessonDetailBlocks {

QWidget *leftSpaced(QWidget *widget, int spacing, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(spacing);
    // Adding the widget makes the holder its parent, so hiding or deleting the holder takes the
    // widget along.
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
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(caption, QStringLiteral("QLabel_IMMainStyle_50Alpha"));
    style->applyCurrentFontSize(caption, kRowTextPixels);
    layout->addWidget(caption);
    style->applyCurrentFontSize(value, kRowTextPixels);
    // The row takes over the value widget, so code that holds only the value can show or hide the
    // caption with it through parentWidget().
    value->setParent(row);
    layout->addWidget(value);
    // The stretch gathers the spare width behind the value and keeps it next to its caption.
    if (addStretch)
        layout->addStretch();
    return row;
}

// The row must already have a layout, because the tag is appended to it; the order of calls is
// therefore the order on screen.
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

QLabel *valueLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    GlobalStyle::getInstance()->applyCurrentStyle(label, QStringLiteral("QLabel_IMMainStyle_50Alpha"));
    return label;
}

// Fills in the three pointers of tags, which share this row as their parent. The stretch comes
// after the last tag to keep them together on the left.
QWidget *recordTagRow(QWidget *parent, const char *onlineRecordTextId, RecordTags &tags)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("recordTagRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(8);
    layout->setContentsMargins(0, 6, 0, 0);
    tags.onlineRecord = recordTag(row, "onlineRecordTag", onlineRecordTextId);
    tags.webLive = recordTag(row, "webLiveTag", "ID_lesson_WebLive");
    tags.webPlayback = recordTag(row, "webPlaybackTag", "ID_lesson_WebPlayback");
    layout->addStretch();
    return row;
}

void showRecordingUnknown(const RecordTags &tags, QLabel *onlineRecord, QLabel *livePlayback, QLabel *webKinds)
{
    // For tags built by recordTagRow this parent holds all three, so one call hides them together.
    tags.webLive->parentWidget()->hide();
    const QString unknown = qtTrId("ID_lesson_RecordingUnknown");
    onlineRecord->setText(unknown);
    // The row may have been hidden by an earlier state, so it is shown explicitly along with its
    // new text.
    onlineRecord->parentWidget()->show();
    livePlayback->parentWidget()->hide();
    webKinds->setText(unknown);
    webKinds->parentWidget()->show();
}

QWidget *recordItemsArea(QWidget *parent, const QString &objectName, QGridLayout *&grid)
{
    auto *area = new QWidget(parent);
    area->setObjectName(objectName);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(8);
    // Created without a parent; addLayout below hands it to the area's layout. The caller gets it
    // back empty and adds the items.
    grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 30, 0);
    grid->setSpacing(16);
    layout->addLayout(grid);
    return area;
}

// The count label is handed back without text, for the caller to fill once the number is known.
QWidget *studentNumberRow(QWidget *parent, const QString &countObjectName, QLabel *&countLabel)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("studentHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(qtTrId("ID_Student"), row);
    GlobalStyle::getInstance()->applyCurrentFontSize(caption, 14, QFont::Medium);
    GlobalStyle::getInstance()->applyCurrentStyle(caption, QStringLiteral("QLabel_IMTextStyle_4_2"), true);
    NuvUtils::styleBold(caption);
    layout->addWidget(caption);
    layout->addSpacing(6);
    countLabel = valueLabel(row, countObjectName);
    layout->addWidget(countLabel);
    layout->addStretch();
    return row;
}

HorizontalIconTextView *iconTextItem(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *item = new HorizontalIconTextView(parent);
    item->setProperty("clsName", QStringLiteral("kecheng"));
    item->setFixedSize(185, 52);
    item->setCursor(Qt::PointingHandCursor);
    // The item's size is fixed, so a long text has to wrap instead of widening it.
    item->getTextLabel()->setWordWrap(true);
    item->setText(text);
    item->getLayout()->setSpacing(8);
    item->getLayout()->setContentsMargins(12, 0, 0, 0);
    item->getLayout()->addStretch();
    item->getIconLabel()->setFixedSize(36, 36);
    item->setObjectName(objectName);
    return item;
}

// The selector matches a property value, so list views without that value keep their own look.
QString dialogStyleSheet()
{
    return QStringLiteral(
        "QListView[globalStyleName=\"QListView_NoneBorderTransBg2\"]{border:none;background:transparent;}");
}

// Adds a row for each non-null listener and returns the ids for which no name was found, so that
// the caller can supply those names later through updateStudentName. Such rows start with an empty
// name. The list is not cleared first.
std::vector<quint64> addStudents(CStudentListWidget *list, const QList<NuvEngine::LessonListenerPtr> &listeners,
                                 quint64 courseId, bool lessonScope, bool fetchMissing)
{
    std::vector<quint64> uids;
    uids.reserve(listeners.size());
    for (const NuvEngine::LessonListenerPtr &listener : listeners) {
        if (listener)
            uids.push_back(listener->uid);
    }
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << courseId << "targets:" << uids.size();
    // One lookup covers all the ids; an id absent from the result counts as unnamed below.
    const NuvEngine::ContactsEngine::NicknameMap names = NuvEngine::ContactsEngine::instance()->getClusterMemberNicknames(
        NuvEngine::ClusterID(courseId, 0), uids, {}, lessonScope, fetchMissing, false, false, false);
    const qreal ratio = NuvUtils::screenDeviceRatio(list);
    std::vector<quint64> unnamed;
    for (const quint64 uid : uids) {
        const auto found = names.find(uid);
        if (found == names.end())
            unnamed.push_back(uid);
        const QPixmap avatar = ImageOp::magicAvatarSvg(AvatarManager::instance()->getUserAvatar(uid),
                                                       QSize(kAvatarSize, kAvatarSize), ratio);
        // One sort after the last student, not one per student.
        list->addStudent(uid, avatar, found == names.end() ? QString() : found->second, false);
    }
    list->sortStudents();
    return unnamed;
}

// The text is cut to the width by the label's current font, so the font must be set before this
// call. An empty link hides the row, and a later link does not show it again here.
void showLink(QWidget *row, QLabel *label, const QString &url, int width)
{
    const QString shown = label->fontMetrics().elidedText(url, Qt::ElideRight, width);
    label->setText(shown);
    if (shown.isEmpty())
        row->hide();
}

// Takes the full link from the caller, since the label may hold a shortened one. An empty link
// leaves the clipboard as it was and shows no message.
void copyLink(QWidget *dialog, const QString &url)
{
    if (url.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(url, QClipboard::Clipboard);
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_Copied"), dialog, 0);
}

// Pairs with one stopLoading on the same counter. Overlapping loads add up, and the text of the
// latest start is the one shown.
void startLoading(QWidget *dialog, WaitingSpinnerWidget *spinner, int &count, const QString &text)
{
    ++count;
    dialog->setEnabled(false);
    spinner->setText(text);
    spinner->start();
}

void stopLoading(QWidget *dialog, WaitingSpinnerWidget *spinner, int &count)
{
    // After two starts the first stop leaves the count at 1 and the dialog disabled; the second
    // brings it to 0 and enables it. A surplus stop cannot push the count below 0, which would
    // upset the next start.
    if (count > 0)
        --count;
    if (count > 0)
        return;
    // The spinner may be null here, whereas startLoading needs one.
    if (spinner)
        spinner->stop();
    dialog->setEnabled(true);
}

// Searches upwards from the parent, so the dialog itself is not considered. The class name must
// match exactly, which excludes subclasses; null means that the dialog sits in no such frame.
QWidget *frameOf(const QWidget *dialog)
{
    for (QWidget *parent = dialog->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qstrcmp(parent->metaObject()->className(), kFrameClassName) == 0)
            return parent;
    }
    return nullptr;
}

// Closing a child widget leaves the window around it open, so the frame is hidden separately. A
// dialog without a frame is simply closed.
void closeWithFrame(QWidget *dialog)
{
    if (QWidget *frame = frameOf(dialog))
        frame->hide();
    dialog->close();
}

// Judges the reply to a deletion request and deletes nothing itself. Success returns true without
// a message; a failure shows a warning whose text is derived from both error codes, then returns
// false so that the caller can tell the two apart.
bool lessonDeleted(QWidget *dialog, int networkError, int errorNo)
{
    if (NuvUtils::isReplySuccess(networkError, errorNo))
        return true;
    ThemeMessageBox<1>::warning(dialog, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                WebProxyError::convertDelCourseClassError(networkError, errorNo), QMessageBox::Ok,
                                QMessageBox::NoButton);
    return false;
}

} // namespace LessonDetailBlocks
