/*
 * Builds the legend of either design through one factory and examines it from outside: labels by
 * their text or style sheet, the frame by its object name, colours by pixels of a grabbed image.
 * The language lives in a shared settings object, so a case sets it before it builds a legend, and
 * cleanup() sets it back to English. Closing is judged by whether the widget is still visible
 * right after a key or a touch signal. The last test goes through the new design's own dialog,
 * with a responder answering it.
 */
#include "seatnumlegendwidget/seatnumlegendwidget.h"
#include "seatnumlegendwidget/seatnumlegendwidgetnew.h"

#include "NuvTouchSupport/nuvtouch.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <memory>

// The seat-number help in both designs as a user meets it: the texts and pictures for the UI
// language, how it closes (Escape, a touch outside its frame) and where it opens.
class TestSeatNumLegend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void languageChoices_data();
    void languageChoices();
    void hiddenAndMissingNotes();
    void escapeHides_data();
    void escapeHides();
    void touchClosesOutsideFrame_data();
    void touchClosesOutsideFrame();
    void placement_data();
    void placement();
    void picture();
    void dialogOfTheNewForm();

private:
    static QLabel *labelWithText(QWidget *legend, const char *id);
    static QList<QLabel *> pictureLabels(QWidget *legend);
    static std::unique_ptr<QWidget> makeLegend(bool newDesign, bool touchEnabled = true);
};

void TestSeatNumLegend::initTestCase()
{
    // qtTrId() gives back the bare id when no catalogue is installed, so without this step the
    // label lookups would compare ids instead of translated texts.
    QVERIFY(NuvTest::installCatalogue());
}

void TestSeatNumLegend::cleanup()
{
    // QtTest runs this after each data row, a failed one too, so a language chosen in one row
    // cannot reach the next.
    NuvSettings::instance(QString())->setUiLang(QStringLiteral("en"));
}

QLabel *TestSeatNumLegend::labelWithText(QWidget *legend, const char *id)
{
    // The text is translated at the time of the call and has to match a label's whole text. Two
    // labels with the same text give the first in child order, and no match gives null.
    const QString text = qtTrId(id);
    for (QLabel *label : legend->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

QList<QLabel *> TestSeatNumLegend::pictureLabels(QWidget *legend)
{
    QList<QLabel *> pictures;
    // The search goes through the nested children too. The list keeps their order, on which the
    // callers that take first() as the first picture depend.
    for (QLabel *label : legend->findChildren<QLabel *>()) {
        // A picture label is told by a sheet that begins with its border-image rule. A sheet that
        // began with a selector or another property would drop the label from the count of five.
        if (label->styleSheet().startsWith(QLatin1String("border-image")))
            pictures << label;
    }
    return pictures;
}

std::unique_ptr<QWidget> TestSeatNumLegend::makeLegend(bool newDesign, bool touchEnabled)
{
    if (newDesign) {
        auto legend = std::make_unique<SeatNumLegendWidgetNew>(nullptr, touchEnabled);
        // Closing deletes it; the test keeps the ownership.
        legend->setAttribute(Qt::WA_DeleteOnClose, false);
        // The pointer converts to one for QWidget by a move. Deleting through that base is fine
        // because QWidget's destructor is virtual.
        return legend;
    }
    return std::make_unique<SeatNumLegendWidget>(nullptr, touchEnabled);
}

void TestSeatNumLegend::languageChoices_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("captionWidth");
    QTest::addColumn<int>("studentWidth");

    // Two designs times four languages make eight rows, and both designs are held to the same
    // suffix and widths. Only the window size and the row's tag depend on the design.
    for (const bool newDesign : {false, true}) {
        const char *design = newDesign ? "new" : "first";
        // A studentWidth of 188 is a minimum set for this language. The 0 in the other rows is a
        // widget's default minimum, so there the label has none.
        QTest::addRow("%s zh", design) << newDesign << "zh" << "_cn.png" << 417 << 138 << 188;
        QTest::addRow("%s ru", design) << newDesign << "ru" << "_en.png" << 450 << 160 << 0;
        QTest::addRow("%s en", design) << newDesign << "en" << "_en.png" << 417 << 138 << 0;
        // The language is matched as a whole and not by its beginning: zh-tw gets the _en pictures
        // and the widths of en, although it starts with zh.
        QTest::addRow("%s zh-tw", design) << newDesign << "zh-tw" << "_en.png" << 417 << 138 << 0;
    }
}

void TestSeatNumLegend::languageChoices()
{
    QFETCH(bool, newDesign);
    QFETCH(QString, lang);
    QFETCH(QString, suffix);
    QFETCH(int, textWidth);
    QFETCH(int, captionWidth);
    QFETCH(int, studentWidth);

    // This has to come before makeLegend(), since the checks below read texts, widths and pictures
    // from the finished widget without changing the language again.
    NuvSettings::instance(QString())->setUiLang(lang);
    std::unique_ptr<QWidget> legend = makeLegend(newDesign);
    // Read before show(), so the size must be set by the time the constructor returns and not by a
    // later layout pass.
    QCOMPARE(legend->size(), newDesign ? QSize(544, 600) : QSize(505, 601));

    for (const char *id : {"ID_SeatNumLegendWidget_Remark1", "ID_SeatNumLegendWidget_Remark5"}) {
        QLabel *label = labelWithText(legend.get(), id);
        QVERIFY2(label, id);
        QCOMPARE(label->minimumWidth(), textWidth);
        QVERIFY(label->wordWrap());
    }
    // This note is 20 wider than the other two: 437 where they have 417, and 470 for ru, where
    // they have 450.
    QCOMPARE(labelWithText(legend.get(), "ID_SeatNumLegendWidget_Remark4")->minimumWidth(), textWidth + 20);
    QCOMPARE(labelWithText(legend.get(), "ID_SeatNumLegendWidget_Maximum640")->minimumWidth(), captionWidth);
    QCOMPARE(labelWithText(legend.get(), "ID_Student")->minimumWidth(), studentWidth);

    // Five pictures, all of the language's variant, each sized as its picture loads.
    const QList<QLabel *> pictures = pictureLabels(legend.get());
    QCOMPARE(pictures.size(), 5);
    for (QLabel *label : pictures) {
        const QString sheet = label->styleSheet();
        // The closing bracket pins the suffix to the end of the address, so a file name that
        // merely contains it does not pass.
        QVERIFY2(sheet.contains(suffix + QLatin1Char(')')), qPrintable(sheet));
        // Cuts out what stands between the first brackets: "border-image: url(:/a_en.png) 0"
        // becomes ":/a_en.png) 0" and then ":/a_en.png".
        const QString path = sheet.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        const QSize size = QImage(path).size();
        // A picture that cannot be loaded has an empty size. It fails here with its path in the
        // message, before the size comparison could give a less telling one.
        QVERIFY2(!size.isEmpty(), qPrintable(path));
        QCOMPARE(label->size(), size);
        // The high-density twin is there too.
        QVERIFY(!QImage(QString(path).replace(QLatin1String(".png"), QLatin1String("@2x.png"))).isNull());
    }
    QCOMPARE(pictures.first()->size(), QSize(224, 126));

    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend.get()));
    // The row's tag keeps the files apart: "new zh-tw" is saved as "seatlegend-new-zh-tw".
    NuvTest::saveScreenshot(legend.get(),
                            QStringLiteral("seatlegend-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
}

void TestSeatNumLegend::hiddenAndMissingNotes()
{
    std::unique_ptr<QWidget> first = makeLegend(false);
    first->show();
    // A child of a window that is not shown counts as invisible, so the checks on hidden notes
    // mean something only after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(first.get()));
    // The note under the first picture is built but never shown.
    QVERIFY(labelWithText(first.get(), "ID_SeatNumLegendWidget_Remark2"));
    QVERIFY(!labelWithText(first.get(), "ID_SeatNumLegendWidget_Remark2")->isVisible());
    // Only the first design explains the picture quality under the section-2 pictures.
    QVERIFY(labelWithText(first.get(), "ID_SeatNumLegendWidget_Remark3"));
    QVERIFY(labelWithText(first.get(), "ID_SeatNumLegendWidget_Remark3")->isVisible());
    first.reset();

    std::unique_ptr<QWidget> second = makeLegend(true);
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));
    QVERIFY(labelWithText(second.get(), "ID_SeatNumLegendWidget_Remark2"));
    QVERIFY(!labelWithText(second.get(), "ID_SeatNumLegendWidget_Remark2")->isVisible());
    // Here the label must not exist at all, unlike Remark2, which exists in both designs and is
    // merely hidden.
    QVERIFY(!labelWithText(second.get(), "ID_SeatNumLegendWidget_Remark3"));
    QVERIFY(labelWithText(second.get(), "ID_SeatNumLegendWidget_Remark5")->isVisible());
}

void TestSeatNumLegend::escapeHides_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("visibleAfter");

    QTest::newRow("first, Escape") << false << int(Qt::Key_Escape) << false;
    // The rows with another key show that the legend closes on Escape in particular and not on
    // just any key press.
    QTest::newRow("first, other key") << false << int(Qt::Key_A) << true;
    QTest::newRow("new, Escape") << true << int(Qt::Key_Escape) << false;
    QTest::newRow("new, other key") << true << int(Qt::Key_Return) << true;
}

void TestSeatNumLegend::escapeHides()
{
    QFETCH(bool, newDesign);
    QFETCH(int, key);
    QFETCH(bool, visibleAfter);

    std::unique_ptr<QWidget> legend = makeLegend(newDesign);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend.get()));
    QTest::keyClick(legend.get(), Qt::Key(key));
    // Nothing waits between the key and this check, so the legend has to hide while it handles the
    // key event.
    QCOMPARE(legend->isVisible(), visibleAfter);
}

void TestSeatNumLegend::touchClosesOutsideFrame_data()
{
    QTest::addColumn<bool>("newDesign");
    QTest::addColumn<bool>("touchEnabled");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("visibleAfter");

    QTest::newRow("inside the frame") << false << true << "frame" << true;
    // bottomRight() of a QRect is its last pixel and not the one after it, so this row settles
    // that the frame's edge counts as inside.
    QTest::newRow("on the frame's corner") << false << true << "corner" << true;
    QTest::newRow("on the rim") << false << true << "rim" << false;
    QTest::newRow("outside") << false << true << "outside" << false;
    QTest::newRow("rim, touch off") << false << false << "rim" << true;
    // The new design does not react to the touch signal at all: the same point that closes the
    // first design leaves this one open.
    QTest::newRow("new design, outside") << true << true << "outside" << true;
}

void TestSeatNumLegend::touchClosesOutsideFrame()
{
    QFETCH(bool, newDesign);
    QFETCH(bool, touchEnabled);
    QFETCH(QString, where);
    QFETCH(bool, visibleAfter);

    std::unique_ptr<QWidget> legend = makeLegend(newDesign, touchEnabled);
    // Away from the screen's origin, local and global points differ, so mixing up the two would
    // change which points count as inside the frame.
    legend->move(100, 50);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend.get()));
    QWidget *frame = legend->findChild<QWidget *>(QStringLiteral("m_frameWidget"));
    QVERIFY(frame);
    // The frame leaves 30 pixels at the left, 6 at the right and 25 at the top and bottom. In the
    // first design, 505 by 601, that is 469 by 551. The rim point at x = 10 therefore lies within
    // the window but outside the frame.
    QCOMPARE(frame->geometry(), QRect(30, 25, legend->width() - 36, legend->height() - 50));

    QPoint press;
    if (where == QLatin1String("frame"))
        press = frame->mapToGlobal(frame->rect().center());
    else if (where == QLatin1String("corner"))
        press = frame->mapToGlobal(frame->rect().bottomRight());
    else if (where == QLatin1String("rim"))
        press = legend->mapToGlobal(QPoint(10, legend->height() / 2));
    else
        press = legend->mapToGlobal(QPoint(legend->width() + 40, 10));
    // The signal is emitted by hand in place of a real touch. It needs the window handle, which
    // exists once the legend has been shown, and the legend has to react before emit returns.
    emit NuvTouch::instance()->mousePressed(legend->windowHandle(), press, true);
    QCOMPARE(legend->isVisible(), visibleAfter);
}

void TestSeatNumLegend::placement_data()
{
    QTest::addColumn<QPoint>("anchorOffset"); // from the available area's top-left corner
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expectedOffset");

    const QSize small(200, 400);
    // The legend keeps the anchor's x and starts 380 above it, its height of 400 less 20: 420
    // gives 40, 500 gives 120 and 450 gives 70. With an anchor at 100 the result would be -280, so
    // it stops at 0, as an x of -50 does.
    QTest::newRow("room all round") << QPoint(100, 420) << small << QPoint(100, 40);
    QTest::newRow("near the top edge") << QPoint(100, 100) << small << QPoint(100, 0);
    QTest::newRow("at the left edge") << QPoint(0, 500) << small << QPoint(0, 120);
    QTest::newRow("left of the screen") << QPoint(-50, 450) << small << QPoint(0, 70);
}

void TestSeatNumLegend::placement()
{
    QFETCH(QPoint, anchorOffset);
    QFETCH(QSize, size);
    QFETCH(QPoint, expectedOffset);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(seatNumLegendPosition(available.topLeft() + anchorOffset, size), available.topLeft() + expectedOffset);
    // Near the right and bottom edges the whole legend stays on the screen.
    const QPoint corner = seatNumLegendPosition(available.bottomRight(), size);
    // Both corners are last pixels, so they must be equal. In an area ending at (1919, 1079) a
    // legend of 200 by 400 starts at (1720, 680), while 380 above the anchor would be 699 and let
    // it run over the bottom.
    QCOMPARE(QRect(corner, size).bottomRight(), available.bottomRight());

    // The legend itself opens where the rule puts it, and never above the screen's top.
    SeatNumLegendWidget legend(nullptr, true);
    const QPoint anchor = available.topLeft() + anchorOffset;
    legend.showAt(anchor);
    QVERIFY(legend.isVisible());
    // The legend has its own size and not the row's, so the expected place comes from the function
    // here and not from the table.
    QCOMPARE(legend.pos(), seatNumLegendPosition(anchor, legend.size()));
    QVERIFY(legend.y() >= available.top());
    QVERIFY(legend.x() >= available.left());
}

void TestSeatNumLegend::picture()
{
    // The colour checked at the end belongs to the picture variant of this language.
    NuvSettings::instance(QString())->setUiLang(QStringLiteral("zh"));
    SeatNumLegendWidget legend(nullptr, true);
    legend.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legend));
    // grab() paints the widget and its children into a pixmap of their own, whatever covers the
    // window. The points below index the image directly, which fits a device pixel ratio of 1.
    const QImage image = legend.grab().toImage();
    QWidget *frame = legend.findChild<QWidget *>(QStringLiteral("m_frameWidget"));
    // White frame, a darker rim around it, the first picture drawn where its label is.
    const QPoint inFrame = frame->geometry().topLeft() + QPoint(frame->width() - 12, 6);
    QCOMPARE(QColor(image.pixel(inFrame)), QColor(Qt::white));
    // QColor built from a pixel value drops the alpha, so an unpainted pixel would become black
    // and pass as "not white". The alpha is therefore checked on its own first.
    QVERIFY(qAlpha(image.pixel(12, legend.height() / 2)) > 0);
    QVERIFY(QColor(image.pixel(12, legend.height() / 2)) != QColor(Qt::white));
    QLabel *first = pictureLabels(&legend).first();
    // For the 224 by 126 picture this is the point (37, 63) of the label, moved into the legend's
    // coordinates.
    const QPoint inPicture = first->mapTo(&legend, QPoint(first->width() / 6, first->height() / 2));
    QCOMPARE(QColor(image.pixel(inPicture)), QColor(0, 146, 101));
    NuvTest::saveScreenshot(&legend, QStringLiteral("seatlegend-first-zh"));
}

void TestSeatNumLegend::dialogOfTheNewForm()
{
    QWidget form;
    form.resize(600, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Answers the modal dialogs in place of a user, so that execInDialog() comes back.
    NuvModalTestResponder responder;
    QList<QPointer<QWidget>> legends;
    int shownLegends = 0;
    responder.setAnswerFunc([&legends, &shownLegends](QDialog *dialog) {
        auto *frame = qobject_cast<NuvCustomNormalDialog *>(dialog);
        if (frame) {
            auto *legend = qobject_cast<SeatNumLegendWidgetNew *>(frame->centerWidget());
            shownLegends += legend && legend->window() == frame ? 1 : 0;
            // A dialog without the expected legend adds a null pointer, which would later look
            // like a deleted legend. The separate count of legends really seen in their dialog
            // rules that out.
            legends << QPointer<QWidget>(legend);
            frame->show();
            NuvTest::saveScreenshot(frame, QStringLiteral("seatlegend-dialog"));
        }
        return 0;
    });

    SeatNumLegendWidgetNew::execInDialog(&form);
    SeatNumLegendWidgetNew::execInDialog(&form);

    QCOMPARE(responder.records().size(), 2);
    for (const NuvModalRecordPod &record : responder.records()) {
        QCOMPARE(record.m_className, QStringLiteral("NuvCustomNormalDialog"));
        QCOMPARE(record.m_title, QStringLiteral("     Seats on stage"));
    }
    // Each click builds its own legend, and the dialog takes it along when it goes.
    QCOMPARE(legends.size(), 2);
    QCOMPARE(shownLegends, 2);
    // Deletions asked for with deleteLater() wait for an event loop. This carries them out now for
    // all objects, so the pointers below can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(legends.at(0).isNull());
    QVERIFY(legends.at(1).isNull());
    QVERIFY(form.findChildren<SeatNumLegendWidgetNew *>().isEmpty());
}

NUV_TEST_MAIN(TestSeatNumLegend)
#include "tst_seatnumlegend.moc"
