#pragma once

#include <QListView>

// The kit's list view: tells when its contents scrolled.
class NuvListView : public QListView
{
    Q_OBJECT
public:
    explicit NuvListView(QWidget *parent = nullptr);
    ~NuvListView() override;

signals:
    void signalScrolled();

protected:
    void scrollContentsBy(int dx, int dy) override;
};
