#pragma once

#include <QIntValidator>

// Two-digit minute fields in steps of five minutes.
class MinuteValidator : public QIntValidator
{
    Q_OBJECT
public:
    explicit MinuteValidator(QObject *parent = nullptr);
    MinuteValidator(int bottom, int top, QObject *parent = nullptr);
    ~MinuteValidator() override;

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
