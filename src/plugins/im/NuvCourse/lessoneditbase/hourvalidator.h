#pragma once

#include <QIntValidator>

// Two-digit hour fields: a single digit is still being typed, and gets a leading zero on fixup.
class HourValidator : public QIntValidator
{
    Q_OBJECT
public:
    explicit HourValidator(QObject *parent = nullptr);
    HourValidator(int bottom, int top, QObject *parent = nullptr);
    ~HourValidator() override;

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
