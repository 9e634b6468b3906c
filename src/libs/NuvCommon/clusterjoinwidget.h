#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTabWidget;

// The ways to join a class that a user passes on: its address on the first tab, the address as a
// QR code on the second. A subclass says what the address is (setShareUrl).
class ClusterJoinWidget : public QWidget
{
    Q_OBJECT
public:
    enum TabIndex {
        LinkTab = 0,
        QrCodeTab = 1,
    };
    Q_ENUM(TabIndex)

    explicit ClusterJoinWidget(QWidget *parent = nullptr);
    ~ClusterJoinWidget() override;

    void setTabWidgetIndex(int index);
    int tabWidgetIndex() const;
    QString shareUrl() const { return m_shareUrl; }

protected:
    void setShareUrl(const QString &url);

private:
    void copyShareUrl();

    QTabWidget *m_tabWidget = nullptr;
    QLabel *m_linkLabel = nullptr;
    QLabel *m_qrCodeLabel = nullptr;
    QString m_shareUrl;
};
