/*
 * Adds a two-digit rule to the base class's range check: an acceptable "7" is held back as
 * Intermediate, so a line edit calls fixup when editing ends, which makes it "07".
 */
#include "hourvalidator.h"

HourValidator::HourValidator(QObject *parent)
    : QIntValidator(parent)
{
}

HourValidator::HourValidator(int bottom, int top, QObject *parent)
    : QIntValidator(bottom, top, parent)
{
}

HourValidator::~HourValidator() = default;

QValidator::State HourValidator::validate(QString &input, int &pos) const
{
    const State state = QIntValidator::validate(input, pos);
    if (state == Acceptable && input.size() == 1)
        return Intermediate;
    return state;
}

// Empty text becomes "00"; the range is not consulted here.
void HourValidator::fixup(QString &input) const
{
    QIntValidator::fixup(input);
    if (input.size() == 1)
        input.prepend(QLatin1Char('0'));
    else if (input.isEmpty())
        input = QStringLiteral("00");
}
