/*
 * Runs the page on which a course is created: school, name and cover are gathered, sent as one
 * request, and a successful answer closes the dialog and may open the chat. submit is the centre;
 * it reads the form through getRequestAddCourseInfo and either sends at once or sets a waiting
 * mark, after which onPackagesLoadedFinished or onGetSchoolSettingFinished carries on. The cover
 * lives in m_coverPixmap for pictures and in m_selectedCoverUrl for presets, and a non-empty URL
 * wins. m_submitting covers the whole attempt, so that background loading cannot unlock the page
 * early.
 */
#include "createcoursewidget.h"

#include "coursechatopener.h"
#include "createcourserequests.h"
#include "nuvcourselog/nuvcourselog.h"

#include "MakeAvatar/converlocalpagewidget.h"
#include "MakeAvatar/icongroupwidget.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/courseheadmanager.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/filedownloader.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvcustomlineedit.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvprofilephotowidget.h"
#include "NuvWidgets/qcustomcombobox.h"
#include "NuvWidgets/qcustomcomboboxitem.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "WebProxyEngine/webproxyerror.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvWidgets/nuvmodal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRandomGenerator64>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

// QComboBox::addItem stores its user data under Qt::UserRole, so this has to stay the same role
// for the school ids to be read back.
constexpr int kSchoolIdRole = Qt::UserRole;
constexpr int kCourseNameMaxLength = 40;
constexpr int kSchoolTextWidth = 410;
constexpr int kCoverRadius = 8;
constexpr int kCoverSide = 80;
constexpr int kFontSize = 14;
constexpr int kFontWeight = 50;
// The chat activation mode for a course whose chat session already exists.
constexpr int kChatModeKnownSession = 4;
constexpr int kChatModeNew = 0;
// Service versions of personal accounts.
constexpr int kPersonalServiceVersions[] = {1, 2, 3};

const char kLastSchoolSetting[] = "PublicLessonAndCreateCourseLastSelectSchool";
const char kStyleProperty[] = "PropertyStyle_Velunar";
const char kDefaultCoverSvg[] = ":/course/images/course/camera_normal.svg";

// A draw from 0 up to n (exclusive); an empty range gives 0.
int drawBelow(int n)
{
    if (n <= 0)
        return 0;
    return QRandomGenerator64::global()->bounded(n);
}

QLabel *makeCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(21);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    GlobalStyle::getInstance()->applyCurrentFontSize(label, kFontSize, kFontWeight);
    GlobalStyle::getInstance()->applyCurrentStyle(label, QStringLiteral("QLabel_IMMainStyle_Title2"));
    NuvUtils::styleBold(label);
    return label;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// Shared by all instances: the latest submit sets it, and onAddCourseFinished measures from it. A
// submit that runs again after the presets have loaded starts the clock anew.
qint64 CreateCourseWidget::s_submitStartMs = 0;

CreateCourseWidget::CreateCourseWidget(NuvCustomNormalDialog *dialog, bool chatAfterCreate)
    : NuvCustomNormalWidget(nullptr)
    , m_chatAfterCreate(chatAfterCreate)
    , m_dialog(dialog)
{
    setupUi();
    // Made only now: the loading shown while the page was being built has no effect.
    m_loadingSpinner = new WaitingSpinnerWidget(this, true, true);
    // The manager is shared, so answers for other schools arrive here too; the slot sorts them out
    // by school id.
    connect(Org::SchoolSettingManager::getInstance(), &Org::SchoolSettingManager::getSchoolSettingFinished, this,
            &CreateCourseWidget::onGetSchoolSettingFinished);
}

CreateCourseWidget::~CreateCourseWidget()
{
    // The popup is made with a null parent, so no parent deletes it and the wizard has to.
    if (m_iconPopup)
        m_iconPopup->deleteLater();
}

// A style sheet rule that selects on a property is not evaluated again when the property changes,
// hence the unpolish and polish. Callers that are still building the page pass false, since the
// widget has yet to be polished for the first time.
void CreateCourseWidget::setCurrentStyle(QWidget *widget, const QString &styleName, bool repolish)
{
    if (!widget)
        return;
    widget->setProperty(kStyleProperty, styleName);
    if (repolish) {
        QApplication::style()->unpolish(widget);
        QApplication::style()->polish(widget);
        widget->update();
    }
}

bool CreateCourseWidget::eventFilter(QObject *watched, QEvent *event)
{
    return NuvCustomNormalWidget::eventFilter(watched, event);
}

void CreateCourseWidget::setupUi()
{
    setContentsMargins(0, 0, 0, 0);
    setObjectName(QStringLiteral("CreateCourseWidget"));
    // Closing the widget deletes it, so code that runs later must not rely on a bare pointer to
    // it; the reply callback in requestAddCourse holds a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    if (m_dialog && m_dialog->layout())
        m_dialog->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    GlobalStyle::getInstance()->applyCurrentStyle(m_stackedWidget, QStringLiteral("QWidget_TransBgAndNoneBorder"));
    createPage1();
    m_stackedWidget->setCurrentIndex(0);
    mainLayout->addWidget(m_stackedWidget);
    // Every slot is connected by hand: no child carries the name an automatic connection needs.

    CourseHeadManager *heads = CourseHeadManager::instance();
    // Connected before the request is made, so that an end reported during the call is not missed.
    connect(heads, &CourseHeadManager::signalOver, this, &CreateCourseWidget::onCourseHeadOver);
    heads->request();
    showLoading(QString());
}

void CreateCourseWidget::createPage1()
{
    GlobalStyle *style = GlobalStyle::getInstance();

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page1"));
    style->applyCurrentStyle(page, QStringLiteral("QWidget_TransBgAndNoneBorder"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget(page);
    style->applyCurrentStyle(content, QStringLiteral("QWidget_TransBgAndNoneBorder"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(40, 16, 40, 46);

    // Made first, placed below: the school block already shows covers in it.
    QWidget *coverArea = createAvatarWidget();

    // The school block.
    QList<QPair<QString, quint64>> items;
    // The two results are used apart: the items decide whether a combo box is built, the return
    // value whether it is shown. A hidden combo box still supplies the school id.
    const bool showSchools = m_lastSchool.getSchoolListItems(items);
    QWidget *schoolCaption = nullptr;
    // Without items no combo box is made, which is why the other methods test m_schoolCombo for
    // null.
    if (items.isEmpty()) {
        createRandomImage(m_schoolId);
    } else {
        schoolCaption = makeCaption(qtTrId("ID_CreateCourse_BelongsShool"), content);
        contentLayout->addWidget(schoolCaption);
        contentLayout->addSpacing(8);

        m_schoolCombo = new QCustomComboBox(nullptr, true);
        m_schoolCombo->customStyleProperty(QStringLiteral("IM_GrayBgQComboBox"), false);
        m_schoolCombo->customPopupWidgetStyle();
        m_schoolCombo->setFixedSize(464, 46);
        m_schoolCombo->setObjectName(QStringLiteral("schoolListPage1ComboBox"));
        // Editable only to get a line edit, which can show the placeholder while nothing is
        // selected; making it read-only keeps the user from typing a school name.
        m_schoolCombo->setEditable(true);
        QLineEdit *line = m_schoolCombo->lineEdit();
        line->setReadOnly(true);
        line->setPlaceholderText(qtTrId("ID_createcourse_SelectSchool"));
        line->setStyleSheet(QStringLiteral("background-color: transparent; border: none; color: #1F1C25;"));
        style->applyCurrentFontSize(line, kFontSize, kFontWeight);
        auto *delegate = new QCustomComboBoxItem(this);
        delegate->setFontSize(kFontSize);
        m_schoolCombo->setItemDelegate(delegate);
        if (auto *list = qobject_cast<QListView *>(m_schoolCombo->view()))
            list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_schoolCombo->view()->setStyleSheet(QStringLiteral("background-color: white"));
        m_schoolCombo->setMaxVisibleItems(9);
        m_schoolCombo->setEnabled(true);
        m_schoolCombo->setEnableClickLineEdit(true);
        style->applyCurrentFontSize(m_schoolCombo, kFontSize, kFontWeight);

        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 12);
        row->addWidget(m_schoolCombo);
        contentLayout->addLayout(row);

        const QFontMetrics metrics(m_schoolCombo->font());
        // The visible text may be shortened, so the school is identified by the id stored with the
        // item and never by its text.
        for (const auto &item : qAsConst(items))
            m_schoolCombo->addItem(metrics.elidedText(item.first, Qt::ElideRight, kSchoolTextWidth),
                                   QVariant::fromValue<quint64>(item.second));
        // Adding the first item to an empty combo box can select it. The index goes back to -1 so
        // that the user has to choose, except where there is a single school, which is taken at
        // once.
        m_schoolCombo->setCurrentIndex(-1);
        if (m_schoolCombo->count() == 1) {
            m_schoolCombo->setCurrentIndex(0);
            m_schoolId = m_schoolCombo->itemData(0, kSchoolIdRole).value<quint64>();
        }
        downloadCoverImg(m_schoolId);
        // Connected only now, so that the selections above do not reach it.
        connect(m_schoolCombo, &QComboBox::currentTextChanged, this,
                &CreateCourseWidget::on_courseNameEditOfPage1_ComboBoxChanged);
        if (!showSchools) {
            schoolCaption->hide();
            m_schoolCombo->hide();
            qCInfo(nuvCourseLog) << "CreateCourseWidget hide schoolListComboBox as AsyncFuture";
        }
    }

    // The name.
    contentLayout->addWidget(makeCaption(qtTrId("ID_CreateCourse_ClassName"), content));
    contentLayout->addSpacing(8);
    auto *nameBox = new QWidget(content);
    nameBox->setObjectName(QStringLiteral("courseNameBox"));
    nameBox->setFixedHeight(48);
    setCurrentStyle(nameBox, QStringLiteral("QWidget_GrayBgInput"), false);
    auto *nameLayout = new QHBoxLayout(nameBox);
    nameLayout->setSpacing(0);
    nameLayout->setContentsMargins(12, 0, 0, 0);
    m_courseNameEdit = new NuvCustomLineEdit(this);
    m_courseNameEdit->setObjectName(QStringLiteral("courseNameEditOfPage1"));
    m_courseNameEdit->setFixedSize(452, 46);
    m_courseNameEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_courseNameEdit->setPlaceholderText(qtTrId("ID_createcourse_EnterClassName"));
    style->applyCurrentFontSize(m_courseNameEdit, kFontSize, kFontWeight);
    setCurrentStyle(m_courseNameEdit, QStringLiteral("QLineEdit_TransBgNoneBorder1C1F25Color"), false);
    m_courseNameEdit->setMaxLength(kCourseNameMaxLength);
    nameLayout->addWidget(m_courseNameEdit);
    contentLayout->addWidget(nameBox);
    contentLayout->addSpacing(16);

    // The cover.
    contentLayout->addWidget(makeCaption(qtTrId("ID_CreateCourse_SelectAvatar"), content));
    contentLayout->addSpacing(8);
    contentLayout->addWidget(coverArea);
    pageLayout->addWidget(content);

    auto *line = new QFrame(page);
    line->setObjectName(QStringLiteral("line"));
    line->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0;"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    pageLayout->addWidget(line);

    auto *bottom = new QWidget(page);
    bottom->setFixedHeight(56);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 12, 24, 12);
    bottomLayout->addStretch();
    m_nextButton = new QPushButton(qtTrId("ID_course_CreateClass2"), bottom);
    m_nextButton->setObjectName(QStringLiteral("IM_GreenBgWhiteText_Button"));
    // Disabled because the name is still empty; updateNextButton decides as soon as the name or
    // the school changes.
    m_nextButton->setEnabled(false);
    m_nextButton->setMinimumSize(88, 32);
    m_nextButton->setCheckable(false);
    style->applyCurrentFontSize(m_nextButton, kFontSize, kFontWeight);
    style->applyPushButtonAutoCalcSize(m_nextButton);
    bottomLayout->addWidget(m_nextButton);
    pageLayout->addWidget(bottom);
    connect(m_nextButton, &QPushButton::clicked, this, &CreateCourseWidget::on_nextButtonOfPage1_clicked);

    // Has to come after the edit was added to nameLayout: that makes nameBox its parent, and the
    // parent is what gets the focus border when no frame is passed.
    disposeCustomLineEditHeighLight(m_courseNameEdit, nullptr);
    connect(m_courseNameEdit, &QLineEdit::textChanged, this, &CreateCourseWidget::onCourseNameEditOfPage1TextChanged);

    m_stackedWidget->addWidget(page);

    // Comes last, so that a selection made in the combo box here finds the cover area and the next
    // button already in place.
    m_lastSchool.setComboBox(m_schoolCombo);
    m_lastSchool.setSettingName(QString::fromLatin1(kLastSchoolSetting));
    m_lastSchool.selectLastSchool();
}

// Locks the whole widget along with showing the spinner, so the form cannot be edited while a load
// or a submit runs. Each path that ends the work has to reach stopLoading, or the page stays
// locked.
void CreateCourseWidget::showLoading(const QString &text)
{
    if (!m_loadingSpinner)
        return;
    setEnabled(false);
    m_loadingSpinner->setText(text, false);
    m_loadingSpinner->start();
}

void CreateCourseWidget::stopLoading()
{
    if (!m_loadingSpinner)
        return;
    m_loadingSpinner->stop();
    setEnabled(true);
}

// For the ends of background loads, such as the course heads or the icon packages. During a submit
// they must leave the page locked; the submit unlocks it itself when it fails or is answered.
void CreateCourseWidget::stopLoadingUnlessSubmitting()
{
    if (!m_submitting)
        stopLoading();
}

void CreateCourseWidget::disposeCustomLineEditHeighLight(QCustomLineEdit *edit, QWidget *frame)
{
    if (!edit)
        return;
    // The border belongs to the box around the edit, not to the edit, so the box is restyled. It
    // is held by a QPointer because it may be destroyed before the edit's last focus signal.
    QPointer<QWidget> target = frame ? frame : edit->parentWidget();
    connect(edit, &QCustomLineEdit::focus, this, [target](bool focused) {
        if (target)
            setCurrentStyle(target, focused ? QStringLiteral("QWidget_MainColorBorder_velunar")
                                            : QStringLiteral("QWidget_Input"),
                            true);
    });
}

void CreateCourseWidget::updateNextButton()
{
    // A name of blanks alone does not count. Without a combo box there is nothing to choose, so
    // the school condition holds.
    const bool named = !m_courseNameEdit->text().trimmed().isEmpty();
    const bool schoolChosen = !m_schoolCombo || !m_schoolCombo->currentText().isEmpty();
    m_nextButton->setEnabled(named && schoolChosen);
}

void CreateCourseWidget::onCourseNameEditOfPage1TextChanged()
{
    updateNextButton();
}

// The chosen preset is dropped before the new school's cover is looked up, because a non-empty
// m_selectedCoverUrl would win over the downloaded picture when the request is put together.
// m_schoolId is set before downloadCoverImg, which may draw a preset for that school.
void CreateCourseWidget::on_courseNameEditOfPage1_ComboBoxChanged(const QString &text)
{
    Q_UNUSED(text)
    m_selectedCoverUrl.clear();
    if (!m_schoolCombo || m_schoolCombo->currentText().isEmpty()) {
        m_nextButton->setEnabled(false);
        return;
    }
    m_schoolId = m_schoolCombo->currentData(kSchoolIdRole).value<quint64>();
    downloadCoverImg(m_schoolId);
    updateNextButton();
}

void CreateCourseWidget::onCourseHeadOver()
{
    // The course heads are only needed by the request; their end never ends a submit.
    stopLoadingUnlessSubmitting();
}

// A course is personal when the user's own uid stands in for the school and the account is not a
// school account. Its setting is looked up under id 0 instead of the uid. The answer depends on
// m_schoolId, so that has to be up to date before the call.
bool CreateCourseWidget::isPersonalCourse() const
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    return m_schoolId == core->getCurrentUid() && !core->isSchoolAccount();
}

void CreateCourseWidget::on_nextButtonOfPage1_clicked()
{
    // The guard stands here and not in submit, because submit may run twice for one click. Only
    // failSubmit and onAddCourseFinished release it.
    if (m_submitting)
        return;
    m_submitting = true;
    submit();
}

// Starts from the form each time and resets both waiting marks, since it is called again by
// onPackagesLoadedFinished when the presets were not ready the first time. It ends in one of three
// ways: the request is sent, or it waits for the presets, or it waits for the school setting.
void CreateCourseWidget::submit()
{
    s_submitStartMs = nowMs();
    showLoading(qtTrId("ID_createcourse_AddCourse"));
    NuvTrack::instance()->setEnterChatForwardPage(QStringLiteral("创建班级页面"));

    quint64 schoolId = 0;
    quint64 cloudFolderId = 0;
    QString name;
    QByteArray bytes;
    QString coverUrl;
    getRequestAddCourseInfo(schoolId, cloudFolderId, name, bytes, coverUrl);
    // Taken over from the form, because isPersonalCourse and the setting lookups below go by
    // m_schoolId and have to work on the school that is sent.
    m_schoolId = schoolId;
    m_waitingForSchoolSetting = false;
    m_waitingForIcons = false;

    if (bytes.isEmpty() && coverUrl.isEmpty()) {
        // No cover yet: the course gets a preset, once the presets are there.
        ensureIconPopup();
        if (!m_iconPopup->isLoaded()) {
            m_waitingForIcons = true;
            qCInfo(nuvCourseLog) << "Loading Icon...";
            return;
        }
        // The drawn preset is shown and kept, so that a submit that waits sends this one.
        QPixmap preset;
        QUrl presetUrl;
        // If no preset can be drawn, coverUrl stays empty and the course goes out without a cover.
        if (m_iconPopup->getRandomImage(preset, presetUrl)) {
            onCurrentSelectedImageChanged(preset, presetUrl);
            m_coverIsPreset = true;
            coverUrl = presetUrl.toString();
        }
    }

    const bool personal = isPersonalCourse();
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    const std::shared_ptr<Org::SchoolSettingInfo> setting
        = settings->getShoolSettingInfo(personal ? 0 : m_schoolId, false);
    const std::shared_ptr<Org::SchoolSettingResultCodeInfo> result
        = settings->getSchoolSettingResultCodeInfo(m_schoolId);
    // A setting at hand supplies the join rule. Without one, a school whose result marks it as an
    // education bureau is sent with joining off. In the remaining case nothing is sent yet: the
    // page stays locked and onGetSchoolSettingFinished takes over.
    if (setting) {
        requestAddCourse(m_schoolId, 0, name, bytes, QString(), setting->isAllowAnyoneJoin(), coverUrl);
    } else if (result && result->isEducationBureau()) {
        requestAddCourse(m_schoolId, 0, name, bytes, QString(), false, coverUrl);
    } else {
        m_waitingForSchoolSetting = true;
    }
    // Reached when the request has been sent and also when it still waits for the setting, so the
    // call does not depend on how the request ends.
    m_lastSchool.saveSelectedSchool(0, QStringList());
}

void CreateCourseWidget::failSubmit(const QString &text)
{
    // For an attempt that ends before anything was sent. The marks are cleared before the message
    // is shown, so that a signal handled while it is up finds no attempt to resume.
    m_submitting = false;
    m_waitingForSchoolSetting = false;
    m_waitingForIcons = false;
    stopLoading();
    ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning), text,
                                NuvMessageBox::Ok, NuvMessageBox::NoButton);
}

void CreateCourseWidget::onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo,
                                                    const QString &errorString)
{
    Q_UNUSED(errorString)
    const bool personal = isPersonalCourse();
    // For a personal course the awaited answer carries school id 0, otherwise m_schoolId. Answers
    // for other schools are ignored, failures included, so they cannot end this submit.
    if ((!personal && schoolId != m_schoolId) || (personal && schoolId != 0))
        return;

    const bool failed = !NuvUtils::isReplySuccess(networkError, errorNo);
    if (failed) {
        qCInfo(nuvCourseLog) << "CreateCourseWidget school setting failed, school" << schoolId << "network error"
                             << networkError << "errno" << errorNo;
        if (m_waitingForSchoolSetting) {
            // Without the setting the join rule is unknown: nothing is sent.
            failSubmit(qtTrId("ID_CreateCourse_ServiceErrorBetterRetry"));
        } else {
            stopLoadingUnlessSubmitting();
        }
        return;
    }
    // The setting can arrive without a submit waiting for it; going on would create a course that
    // nobody has asked for.
    if (!m_waitingForSchoolSetting)
        return;

    // The form is read again instead of being kept from submit. The page has been locked since
    // then, and a preset drawn there comes back through m_selectedCoverUrl, so the values are the
    // same.
    quint64 requestSchoolId = 0;
    quint64 cloudFolderId = 0;
    QString name;
    QByteArray bytes;
    QString coverUrl;
    getRequestAddCourseInfo(requestSchoolId, cloudFolderId, name, bytes, coverUrl);
    m_schoolId = requestSchoolId;
    const std::shared_ptr<Org::SchoolSettingInfo> setting
        = Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(isPersonalCourse() ? 0 : m_schoolId, false);
    // A success without a setting object counts as joining not allowed.
    const bool allowJoin = setting ? setting->isAllowAnyoneJoin() : false;
    // Cleared before sending, so that a second answer for the same school does not send the course
    // again.
    m_waitingForSchoolSetting = false;
    requestAddCourse(m_schoolId, 0, name, bytes, QString(), allowJoin, coverUrl);
}

void CreateCourseWidget::onAddCourseFinished(quint64 courseId, int networkError, int errorNo,
                                             const QString &errorString)
{
    Q_UNUSED(errorString)
    m_submitting = false;
    stopLoading();

    const qint64 now = nowMs();
    // Milliseconds become seconds: a start at 10000 and an end at 12500 give 2.5. The loading time
    // is tracked for failures as well.
    const double duration = (now - s_submitStartMs) / 1000.0;
    NuvTrack *track = NuvTrack::instance();
    track->track(QStringLiteral("LoadingTips"), {{QStringLiteral("product_mode"), QStringLiteral("基础")},
                                                 {QStringLiteral("page_name"), QStringLiteral("创建班级")},
                                                 {QStringLiteral("$event_duration"), duration}});
    qCInfo(nuvCourseLog) << "NuvTrack CreateClass LoadingTips:" << now << s_submitStartMs;

    // The same test as AddCourseReply::isCreated: an id of 0 is a failure even if the error values
    // report success. After a failure the dialog stays open and unlocked, so the user can submit
    // again.
    const bool success = courseId > 0 && NuvUtils::isReplySuccess(networkError, errorNo);
    if (!success) {
        ThemeMessageBox<1>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    WebProxyError::convertAddCourseError(networkError, errorNo), NuvMessageBox::Ok,
                                    NuvMessageBox::NoButton);
        return;
    }

    // Tracked for a created course only: a failure is no creation.
    const std::shared_ptr<Org::SchoolSettingInfo> setting
        = Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(m_schoolId, false);
    // No setting counts as a personal account. Otherwise the version decides: 2 is in the list and
    // gives a personal account, 4 is not and gives an institution.
    bool personalAccount = !setting;
    if (setting) {
        const int version = static_cast<int>(setting->getSchoolServiceVersion());
        for (int personalVersion : kPersonalServiceVersions)
            personalAccount = personalAccount || version == personalVersion;
    }
    track->track(QStringLiteral("CreateClasses"),
                 {{QStringLiteral("creating_channels"), QStringLiteral("客户端")},
                  {QStringLiteral("class_id"), QString::number(courseId)},
                  {QStringLiteral("class_name"), m_courseNameEdit->text().simplified()},
                  {QStringLiteral("affiliated_account_type"),
                   personalAccount ? QStringLiteral("个人") : QStringLiteral("机构")},
                  {QStringLiteral("$event_duration"), duration},
                  {QStringLiteral("school_id"), QString::number(m_schoolId)}});
    qCInfo(nuvCourseLog) << "NuvTrack CreateClasses:" << now << s_submitStartMs;

    m_courseId = courseId;
    const NuvEngine::ClusterID cluster(courseId, NuvEngine::ClusterTypeCourse);
    // Emitted before the chat signals, so that a directly connected listener already has the new
    // course's time and cluster when those arrive.
    emit ImSignalObject::instance()->setCreatedCourseInfo(static_cast<quint64>(nowMs()), cluster);
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    const QSharedPointer<NuvEngine::ClusterInfo> record = contacts->getClusterInfo(cluster, false);
    const int mode = contacts->hasClusterSession(cluster, true) ? kChatModeKnownSession : kChatModeNew;
    if (m_chatAfterCreate) {
        // With a record in the contacts engine the chat can open now, otherwise an opener waits
        // for the cluster. The mode is fixed before this choice, so a waiting opener uses the
        // session state of this moment.
        if (record)
            CourseChatOpener::openChat(cluster, mode);
        else
            new CourseChatOpener(cluster, mode, QCoreApplication::instance());
    }
    if (m_dialog)
        m_dialog->close();
}

// The add-course request ---------------------------------------------------------------------

void CreateCourseWidget::getRequestAddCourseInfo(quint64 &schoolId, quint64 &cloudFolderId, QString &courseName,
                                                 QByteArray &pictureBytes, QString &coverUrl)
{
    // Fills at most one of pictureBytes and coverUrl. A chosen preset comes first and goes out as
    // its URL; next comes m_coverPixmap, sent as PNG bytes; last comes the school's own cover
    // path, which is looked up only for a school assistant. With none of these both stay empty,
    // which submit takes as the sign to draw a preset.
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const bool presetSelected = !m_selectedCoverUrl.isEmpty();
    pictureBytes.clear();
    if (!m_coverPixmap.isNull() && !presetSelected) {
        NuvUtils::scaledCourseCover(m_coverPixmap);
        QBuffer buffer(&pictureBytes);
        buffer.open(QIODevice::WriteOnly);
        m_coverPixmap.save(&buffer, "PNG");
    }
    // The user's own uid stands for the school unless the user is a school assistant; then the id
    // comes from the combo box, or from m_schoolId where no combo box was made.
    schoolId = core->getCurrentUid();
    courseName = m_courseNameEdit->text().simplified();
    coverUrl.clear();
    if (core->isSchoolAssistant()) {
        schoolId = m_schoolCombo ? m_schoolCombo->currentData(kSchoolIdRole).value<quint64>() : m_schoolId;
        coverUrl = core->getSchoolCoverPaths().value(schoolId);
        qCInfo(nuvCourseLog) << "Found SchoolAssistant institution in Page1, SID:" << schoolId
                             << core->getSchoolTopFolders().value(schoolId, 0);
    }
    // The order of these two tests matters: a picture discards the school's path, and a chosen
    // preset then puts in its own URL even when an older picture is still held.
    if (!m_coverPixmap.isNull())
        coverUrl.clear();
    if (presetSelected)
        coverUrl = m_selectedCoverUrl.toString();
    cloudFolderId = 0;
}

// Fills the fields, picks a course head and sends the request. The answer comes back to
// onAddCourseFinished, which ends the submit.
void CreateCourseWidget::requestAddCourse(quint64 schoolId, quint64 cloudFolderId, const QString &courseName,
                                          const QByteArray &pictureBytes, const QString &introduction,
                                          bool allowInitiativeJoin, const QString &coverUrl)
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    AddCourseFields fields;
    fields.schoolId = schoolId;
    fields.teacherUid = core->getCurrentUid();
    fields.cloudFolderId = cloudFolderId;
    fields.courseName = courseName;
    fields.introduction = introduction;
    fields.allowInitiativeJoin = allowInitiativeJoin;
    fields.coverUrl = coverUrl;

    // A course head for every new course: a random usable one, else the first usable one.
    const QVector<CourseHeadGroupPod> groups = CourseHeadManager::instance()->getDataInfoList();
    // The group is drawn among all groups, usable or not, so the draw may miss. Say group 0 is
    // unusable and group 2, with four items, is drawn with item 1: the first usable one of its
    // items 1 to 3 is chosen. If there is none, the first usable item of group 1, the first usable
    // group, stands in. If that fails too, the course is sent without a head.
    const int drawnGroup = drawBelow(groups.size());
    // Both pointers refer into groups, a const local that lives to the end of the method, so they
    // stay valid until the head's values are copied.
    const CourseHeadItemPod *fallback = nullptr;
    const CourseHeadItemPod *chosen = nullptr;
    int fallbackGroup = -1;
    // Having the fallback alone does not end the loop, as the drawn group may still lie ahead.
    for (int g = 0; g < groups.size() && !(fallback && chosen); ++g) {
        const CourseHeadGroupPod &group = groups.at(g);
        if (!group.usable)
            continue;
        if (fallbackGroup < 0)
            fallbackGroup = g;
        const int drawnItem = g == drawnGroup ? drawBelow(group.items.size()) : 0;
        for (int i = 0; i < group.items.size(); ++i) {
            const CourseHeadItemPod &item = group.items.at(i);
            if (!item.usable)
                continue;
            if (g == fallbackGroup && !fallback)
                fallback = &item;
            // The search only goes forward from the drawn item; usable items before it are not
            // considered for chosen.
            if (g == drawnGroup && !chosen && i >= drawnItem)
                chosen = &item;
        }
    }
    if (const CourseHeadItemPod *head = chosen ? chosen : fallback) {
        fields.hasHead = true;
        fields.headImgSrc = head->imgSrc;
        fields.headImgTextColor = head->textColor;
    }

    fields.pictureBytes = pictureBytes;
    fields.pictureFileName = QStringLiteral("IMG_%1.png")
                                 .arg(NuvUtils::toString(core->getCurrentDateTime(),
                                                         QStringLiteral("yyyyMMdd_hhmmss_zzz")));

    // The answer may come after the wizard has gone, so the pointer is tested before a member is
    // used. schoolId is captured by value, so the course is recorded under the school it was sent
    // with, and that happens before onAddCourseFinished announces it.
    QPointer<CreateCourseWidget> self(this);
    CreateCourseRequests::requestAddCourse(fields, this, [self, schoolId](const AddCourseReply &reply) {
        if (!self)
            return;
        // Only a created course is recorded.
        if (reply.isCreated())
            StateStore::instance()->upsertCourseSchoolId(reply.courseId, schoolId);
        if (!NuvUtils::isReplySuccess(reply.networkError, reply.errorNo))
            qCInfo(nuvCourseLog).noquote()
                << QStringLiteral("networkError=%1, errorNo=%2").arg(reply.networkError).arg(reply.errorNo);
        self->onAddCourseFinished(reply.courseId, reply.networkError, reply.errorNo, reply.errorString);
    });
}

// The cover ----------------------------------------------------------------------------------

QPixmap CreateCourseWidget::converToPixmap(const QString &svgPath)
{
    Q_UNUSED(svgPath)
    return AvatarManager::instance()->getClusterAvatar(NuvEngine::ClusterID(), true);
}

// The area and the photo are made without a parent; the layouts they are added to give them one.
// m_profilePhoto is set here, so this has to run before a cover is shown.
QWidget *CreateCourseWidget::createAvatarWidget()
{
    auto *area = new QWidget;
    area->setFixedWidth(300);
    auto *layout = new QHBoxLayout(area);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_profilePhoto = new NuvProfilePhotoWidget;
    m_profilePhoto->setObjectName(QStringLiteral("avatarOfPage1"));
    m_profilePhoto->setCurrentImageSize(kCoverSide, kCoverSide);
    m_profilePhoto->setCurrentPixmap(converToPixmap(QString::fromLatin1(kDefaultCoverSvg)), kCoverRadius, true);
    connect(m_profilePhoto, &NuvProfilePhotoWidget::clickedImage, this, &CreateCourseWidget::on_avatarOfPage1_clicked);
    layout->addWidget(m_profilePhoto);
    layout->addStretch();
    return area;
}

// Shows the cover of a school: it takes the school's path, derives the name of the thumbnail from
// it and starts a download that ends in on_coverdownloaded. A school without a usable path gets a
// random preset instead.
void CreateCourseWidget::downloadCoverImg(quint64 schoolId)
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    QString path = core->getSchoolCoverPaths().value(schoolId);
    const QString fileName = QFileInfo(path).fileName();

    // A school chosen now supersedes the download of the one before.
    if (m_coverDownloader)
        m_coverDownloader->deleteLater();
    m_coverDownloader = nullptr;

    // A shorter path cannot hold a name with an extension. The test also keeps the insert
    // positions further down, counted back from the end, from falling below 0.
    if (path.size() < 5) {
        qCInfo(nuvCourseLog) << "CreateCourseWidget coverUrl is invalid:" << schoolId << path;
        m_coverIsPreset = true;
        // Drops the picture of the school chosen before, so that it is not sent for this one.
        m_coverPixmap = QPixmap();
        m_profilePhoto->setCurrentPixmap(converToPixmap(QString::fromLatin1(kDefaultCoverSvg)), kCoverRadius, false);
        if (schoolId != 0)
            createRandomImage(schoolId);
        return;
    }

    const QString tail = path.right(5);
    // The thumbnail is named in two ways, depending on the start of the file name. a/1Fx.jpg
    // becomes a/1Fx.jpg!100, while a/b.jpg becomes a/b_100.jpg and a/b.jpeg becomes a/b_100.jpeg.
    const bool thumbnailByMark = fileName.startsWith(QLatin1String("1F"));
    if (tail.contains(QLatin1String(".jpg")) || tail.contains(QLatin1String(".gif"))
        || tail.contains(QLatin1String(".png"))) {
        m_coverFormat = path.right(3).toStdString();
        qCInfo(nuvCourseLog) << "CreateCourseWidget coverUrl format:" << path.right(3);
        if (thumbnailByMark)
            path.append(QLatin1String("!100"));
        else
            path.insert(path.size() - 4, QLatin1String("_100"));
    } else if (tail.contains(QLatin1String(".jpeg"))) {
        m_coverFormat = path.right(4).toStdString();
        qCInfo(nuvCourseLog) << "CreateCourseWidget coverUrl format:" << path.right(4);
        if (thumbnailByMark)
            path.append(QLatin1String("!100"));
        else
            path.insert(path.size() - 5, QLatin1String("_100"));
    } else {
        qCInfo(nuvCourseLog) << "CreateCourseWidget coverUrl unsupported format:" << path.right(4);
        // The path is left as it is here, so no thumbnail is asked for, and jpg merely serves as
        // the format hint for decoding.
        m_coverFormat = "jpg";
    }

    const QUrl url(NuvUtils::urlSplicing({core->getResourceBase(), path}), QUrl::TolerantMode);
    qCInfo(nuvCourseLog) << "CreateCourseWidget begin to download coverUrl:" << schoolId << url.path();
    m_coverIsPreset = false;
    m_coverDownloader = new FileDownloader(url, this);
    connect(m_coverDownloader, &FileDownloader::finished, this, &CreateCourseWidget::on_coverdownloaded);
    connect(m_coverDownloader, &FileDownloader::error, this, &CreateCourseWidget::on_showErrorMsg);
    m_coverDownloader->download(QNetworkRequest::PreferNetwork);
}

void CreateCourseWidget::on_coverdownloaded()
{
    // sender() is null unless the slot is reached through a signal, so a direct call does nothing.
    auto *downloader = qobject_cast<FileDownloader *>(sender());
    if (!downloader || downloader != m_coverDownloader) {
        // The cover of a school chosen before: the current school's own download decides.
        if (downloader)
            downloader->deleteLater();
        return;
    }
    const QByteArray bytes = downloader->downloadedData();
    QPixmap picture;
    // Qt first detects the format from the data itself. The format taken from the path is the
    // second try, as a file's content need not match its extension.
    if (!picture.loadFromData(bytes))
        picture.loadFromData(bytes, m_coverFormat.c_str());
    // Stored even when decoding failed: the null pixmap keeps getRequestAddCourseInfo from sending
    // picture bytes, and the default picture is then only shown.
    m_coverPixmap = picture;
    if (!picture.isNull()) {
        m_profilePhoto->setCurrentPixmap(picture, false);
    } else {
        qCWarning(nuvCourseLog) << "coverUrl image is null";
        m_profilePhoto->setCurrentPixmap(converToPixmap(QString::fromLatin1(kDefaultCoverSvg)), true);
    }
    downloader->deleteLater();
    m_coverDownloader = nullptr;
}

void CreateCourseWidget::on_showErrorMsg(int code, const QString &errorString)
{
    Q_UNUSED(code)
    qCWarning(nuvCourseLog) << "CreateCourseWidget::on_showErrorMsg" << errorString;
}

void CreateCourseWidget::ensureIconPopup()
{
    if (m_iconPopup)
        return;
    // The wizard uses the popup as its source of presets: it asks it for random images, for the
    // loading state and for the selected group and index. The signals are connected right after it
    // is made, so that the end of loading reaches a waiting submit.
    m_iconPopup = new IconGroupPopupWidget(nullptr);
    m_iconPopup->setFixedSize(340, 380);
    connect(m_iconPopup, &IconGroupPopupWidget::currentSelectedImageChanged, this,
            &CreateCourseWidget::onCurrentSelectedImageChanged);
    connect(m_iconPopup, &IconGroupPopupWidget::packagesLoadedFinished, this,
            &CreateCourseWidget::onPackagesLoadedFinished);
}

// Keeps one drawn preset for each school, so that going back to a school shows the same picture as
// before and moves the popup's selection back to it. While the packages are still loading it only
// shows the spinner; onPackagesLoadedFinished then calls it again for the current m_schoolId.
void CreateCourseWidget::createRandomImage(quint64 schoolId)
{
    auto cached = m_randomCoverCache.constFind(schoolId);
    if (cached != m_randomCoverCache.constEnd()) {
        const RandomCover cover = cached.value();
        onCurrentSelectedImageChanged(cover.pixmap, cover.url);
        if (m_iconPopup)
            m_iconPopup->setCurrentSelected(cover.group, cover.index);
        return;
    }
    ensureIconPopup();
    if (!m_iconPopup->isLoaded()) {
        showLoading(QString());
        return;
    }
    QPixmap picture;
    QUrl url;
    if (m_iconPopup->getRandomImage(picture, url)) {
        onCurrentSelectedImageChanged(picture, url);
        int group = 0;
        int index = 0;
        m_iconPopup->getCurrentSelected(group, index);
        m_randomCoverCache.insert(schoolId, {picture, url, group, index});
    }
}

void CreateCourseWidget::onCurrentSelectedImageChanged(const QPixmap &displayPixmap, const QUrl &selectUrl)
{
    // The URL is what makes the preset the cover to send. m_coverPixmap may keep an older picture,
    // because a non-empty URL comes first in getRequestAddCourseInfo.
    m_profilePhoto->setCurrentPixmap(displayPixmap, kCoverRadius, false);
    m_selectedCoverUrl = selectUrl;
    // The picker then opens on this preset.
    m_coverIsPreset = true;
}

void CreateCourseWidget::onPackagesLoadedFinished()
{
    // Runs before the waiting submit is resumed, so that submit finds the preset already chosen
    // here and need not draw another one.
    createRandomImage(m_schoolId);
    if (m_waitingForIcons) {
        // Cleared before the call and not after it, because submit may set the mark again.
        m_waitingForIcons = false;
        submit();
    } else {
        stopLoadingUnlessSubmitting();
    }
}

void CreateCourseWidget::on_avatarOfPage1_clicked()
{
    // On the heap: should the wizard go while the picker runs, it takes the picker with it.
    QPointer<NuvCustomNormalDialog> dialog = new NuvCustomNormalDialog(
        NuvCustomNormalDialog::PageDialogType, this, Qt::WindowFlags(), nullptr, false);
    dialog->setTitleTextFontSize(16);
    dialog->setTitleText(qtTrId("ID_SetCoverProfilePhoto"));
    auto *picker = new ConverLocalPageWidget(true, nullptr);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dialog->setCenterWidget(picker, true);

    // A preset is handed to the picker by group and index, and another picture by its pixmap, so
    // that the picker opens on the cover now shown.
    if (m_iconPopup && m_coverIsPreset) {
        int group = 0;
        int index = 0;
        m_iconPopup->getCurrentSelected(group, index);
        picker->getIconGroupWidget()->setCurrentSelected(group, index);
    } else {
        const QPixmap shown = m_profilePhoto->getSrcPixmap(true);
        if (!shown.isNull())
            picker->setPreviewPixmap(shown);
    }
    connect(picker, &ConverLocalPageWidget::clickBtnOk, dialog, &QDialog::accept);
    connect(picker, &ConverLocalPageWidget::clickBtnCancel, dialog, &QDialog::reject);
    const std::optional<int> answer = NuvModal::execOwned(dialog, this);
    // An empty optional compares unequal to Accepted, so it leaves here just as a cancel does,
    // before a member of the wizard is used.
    if (answer != QDialog::Accepted)
        return;

    QPixmap preset;
    QUrl presetUrl;
    // False means that the picker holds a picture and no preset. The old preset URL has to go, or
    // it would win over m_coverPixmap in the request.
    if (!picker->getPixmapAndUrl(preset, presetUrl)) {
        m_selectedCoverUrl.clear();
        m_coverPixmap = picker->getPixmap();
        if (!m_coverPixmap.isNull()) {
            m_profilePhoto->setCurrentPixmap(m_coverPixmap, false);
            m_coverIsPreset = false;
        }
        return;
    }
    int group = 0;
    int index = 0;
    picker->getIconGroupWidget()->getCurrentSelected(group, index);
    // Keeps the popup on the same preset as the picker, because the next opening of the picker
    // reads the selection from the popup.
    if (m_iconPopup)
        m_iconPopup->setCurrentSelected(group, index);
    m_profilePhoto->setCurrentPixmap(preset, false);
    m_coverIsPreset = true;
    m_selectedCoverUrl = presetUrl;
}
