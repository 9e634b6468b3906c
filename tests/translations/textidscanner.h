#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// One place in the sources where a text id appears.
struct TextIdUse
{
    QString place;          // "file:line"
    bool lookedUp = false;  // written as qtTrId("ID_...") itself, so its arguments are known
    bool counted = false;   // qtTrId("ID_...", n): the text needs a %n
    int argumentCount = 0;  // .arg(...) calls chained on the lookup
};

// Finds the text ids of C++ sources: every string literal that is a whole id ("ID_" and word
// characters), outside comments. Ids kept in tables or variables are found too, but only a
// direct qtTrId("ID_...") lookup tells how many arguments its text is given.
class TextIdScanner
{
public:
    void scanText(const QString &text, const QString &fileName);
    // Scans every .cpp and .h below the folder; false (with the reason) when it cannot.
    bool scanTree(const QString &folder, QString *error);

    QMap<QString, QVector<TextIdUse>> uses() const { return m_uses; }

private:
    QMap<QString, QVector<TextIdUse>> m_uses;
};
