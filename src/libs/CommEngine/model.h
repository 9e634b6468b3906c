#pragma once

#include <QObject>
#include <QVariantMap>

// The client's classroom model: it exists while a classroom is open. Here nothing opens one;
// the host or a test sets an instance to stand for an open classroom.
class Model : public QObject
{
    Q_OBJECT
public:
    explicit Model(QObject *parent = nullptr);
    ~Model() override;

    // The open classroom's model, null when none is open.
    static Model *getInstance();
    // Makes model the open classroom (null closes it). A model that dies closes it as well.
    static void setInstance(Model *model);

    // Adds the open classroom's common tracking parameters to params (a key already there is
    // overwritten).
    void getCommonTrackParams(QVariantMap &params) const;
    // What getCommonTrackParams adds; the classroom that opens the model sets them.
    void setCommonTrackParams(const QVariantMap &params);

private:
    QVariantMap m_commonTrackParams;
};
