#pragma once

#include <QTreeView>

// The kit's tree view: tells when its contents scrolled (delegates move their tips then).
class NuvTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit NuvTreeView(QWidget *parent = nullptr);
    ~NuvTreeView() override;

signals:
    void signalScrolled();

protected:
    void scrollContentsBy(int dx, int dy) override;
};
