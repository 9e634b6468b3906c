#pragma once

#include <QPixmap>
#include <QUrl>
#include <QWidget>

class IconGroupWidget;
class QLabel;
class QPushButton;

// The cover picker page: a preview, the icon library (IconGroupWidget), a button that loads a
// picture from disk (through NuvModal's file dialog), and OK and Cancel buttons that only emit
// clickBtnOk and clickBtnCancel: the dialog around the page decides what they do.
class ConverLocalPageWidget : public QWidget
{
    Q_OBJECT
public:
    // withIconLibrary: the page offers the icon library beside the local picture.
    ConverLocalPageWidget(bool withIconLibrary, QWidget *parent = nullptr);
    ~ConverLocalPageWidget() override;

    IconGroupWidget *getIconGroupWidget() const { return m_icons; }
    void setPreviewPixmap(const QPixmap &pixmap);
    QPixmap previewPixmap() const { return m_preview; }
    // The library icon chosen on the page; false when none is chosen (a loaded local picture
    // takes the place of a chosen icon).
    bool getPixmapAndUrl(QPixmap &pixmap, QUrl &url) const;
    // The picture loaded from disk; null when none.
    QPixmap getPixmap() const { return m_localPixmap; }
    // Loads a picture from disk as the choice; false (nothing changed) when it is not a picture.
    bool loadLocalPicture(const QString &path);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void clickBtnOk();
    void clickBtnCancel();

private:
    void onChooseLocalPicture();
    void showPreview();

    IconGroupWidget *m_icons = nullptr;
    QLabel *m_previewLabel = nullptr;
    QPushButton *m_local = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPixmap m_preview;
    QPixmap m_localPixmap;
};
