#pragma once

#include "custommessageboxpod.h"
#include "nuvwidgetslog.h"

#include <QDebug>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;

// The kit's message box: a title, a plain-text message, standard buttons (numbered as Qt's message
// box: Ok 0x400, Save 0x800, Cancel 0x400000) and an optional record of extra buttons. Pressing a
// button emits buttonClicked and finishes the box with the button's value, so exec() returns it;
// closing it without a button (window close, Escape) finishes it with NoButton (0).
// exec() and open() run through NuvModal (see nuvmodal.h).
class NuvMessageBox : public QDialog
{
    Q_OBJECT
public:
    using StandardButton = QMessageBox::StandardButton;
    using StandardButtons = QMessageBox::StandardButtons;
    static constexpr StandardButton NoButton = QMessageBox::NoButton;
    static constexpr StandardButton Ok = QMessageBox::Ok;
    static constexpr StandardButton Save = QMessageBox::Save;
    static constexpr StandardButton Yes = QMessageBox::Yes;
    static constexpr StandardButton No = QMessageBox::No;
    static constexpr StandardButton Close = QMessageBox::Close;
    static constexpr StandardButton Cancel = QMessageBox::Cancel;

    enum Theme {
        EnThemeNormal = 0,
        EnThemeLight = 1,
    };
    Q_ENUM(Theme)

    NuvMessageBox(QWidget *parent, Theme theme, const QString &title, const QString &text,
                  StandardButtons buttons = QMessageBox::Ok, StandardButton defaultButton = QMessageBox::NoButton,
                  const QSharedPointer<CustomMessageBoxPod> &custom = QSharedPointer<CustomMessageBoxPod>());
    ~NuvMessageBox() override;

    Theme theme() const;
    QString title() const;
    QString text() const;
    StandardButton defaultButton() const;
    QSharedPointer<CustomMessageBoxPod> customPod() const;
    // The buttons shown, from left to right.
    QList<StandardButton> buttons() const;
    // The push button of a standard button, or null when the box does not show it.
    QAbstractButton *button(StandardButton which) const;
    QString buttonText(StandardButton which) const;
    // Whether the button is the box's right-hand one (the flagged extra button, else the rightmost).
    bool isRightButton(StandardButton which) const;

public slots:
    int exec() override;
    void open() override;
    void done(int result) override;

signals:
    void buttonClicked(NuvMessageBox::StandardButton button);

protected:
    // Runs once, before the box is first shown; for boxes that add to the layout.
    virtual void prepareToShow();

    void showEvent(QShowEvent *event) override;

private:
    struct ButtonEntry
    {
        StandardButton m_which;
        QPushButton *m_button;
        bool m_right;
    };

    void buildLayout();
    void addButton(StandardButton which, const QString &text, bool right);
    void onButtonPressed(StandardButton which);

    Theme m_theme;
    QString m_title;
    QString m_text;
    StandardButton m_defaultButton;
    QSharedPointer<CustomMessageBoxPod> m_custom;
    QList<ButtonEntry> m_buttons;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    bool m_prepared = false;
    bool m_finished = false;
};

// Lets buttonClicked travel through queued connections and signal spies.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

// The themed message box of the application: a NuvMessageBox with the look of theme N.
template <int N>
class ThemeMessageBox : public NuvMessageBox
{
public:
    ThemeMessageBox(QWidget *parent, const QString &title, const QString &text,
                    StandardButtons buttons = QMessageBox::Ok, StandardButton defaultButton = QMessageBox::NoButton,
                    const QSharedPointer<CustomMessageBoxPod> &custom = QSharedPointer<CustomMessageBoxPod>())
        : NuvMessageBox(parent, static_cast<Theme>(N), title, text, buttons, defaultButton, custom)
    {
        qCInfo(nuvWidgetsLog) << "message box title:" << title << "text:" << text;
    }
    ~ThemeMessageBox() override = default;

    // A box on the heap that deletes itself when closed; not shown.
    static ThemeMessageBox *createMessageBox(QWidget *parent, const QString &title, const QString &text,
                                             StandardButtons buttons = QMessageBox::Ok,
                                             StandardButton defaultButton = QMessageBox::NoButton,
                                             const QSharedPointer<CustomMessageBoxPod> &custom =
                                                 QSharedPointer<CustomMessageBoxPod>())
    {
        auto *box = new ThemeMessageBox(parent, title, text, buttons, defaultButton, custom);
        box->setAttribute(Qt::WA_DeleteOnClose, true);
        return box;
    }

    // Runs a box modally and returns the button that ended it (NoButton when it was closed).
    static StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                  StandardButtons buttons = QMessageBox::Ok,
                                  StandardButton defaultButton = QMessageBox::NoButton)
    {
        return runModal(parent, title, text, buttons, defaultButton, "warning");
    }

    static StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                      StandardButtons buttons = QMessageBox::Ok,
                                      StandardButton defaultButton = QMessageBox::NoButton)
    {
        return runModal(parent, title, text, buttons, defaultButton, "information");
    }

protected:
    void prepareToShow() override {}

private:
    static StandardButton runModal(QWidget *parent, const QString &title, const QString &text,
                                   StandardButtons buttons, StandardButton defaultButton, const char *kind)
    {
        ThemeMessageBox *box = createMessageBox(parent, title, text, buttons, defaultButton,
                                                QSharedPointer<CustomMessageBoxPod>());
        qCInfo(nuvWidgetsLog) << kind << "title:" << title << "text:" << text;
        // The box deletes itself when exec() returns; it is not touched afterwards.
        const int result = box->exec();
        qCInfo(nuvWidgetsLog) << kind << "answered, title:" << title << "text:" << text;
        return static_cast<StandardButton>(result);
    }
};
