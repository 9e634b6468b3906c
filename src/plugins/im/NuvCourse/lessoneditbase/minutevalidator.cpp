#include "minutevalidator.h"

namespace {

bool isFiveMinuteStep(const QString &input)
{
    bool ok = false;
    const int value = input.toInt(&ok);
    return ok && value % 5 == 0;
}

} // namespace

MinuteValidator::MinuteValidator(QObject *parent)
    : QIntValidator(parent)
{
}

MinuteValidator::MinuteValidator(int bottom, int top, QObject *parent)
    : QIntValidator(bottom, top, parent)
{
}

MinuteValidator::~MinuteValidator() = default;

QValidator::State MinuteValidator::validate(QString &input, int &pos) const
{
    const State state = QIntValidator::validate(input, pos);
    if (state != Acceptable)
        return state;
    // A single digit is the start of a value ("1" of "15"), whatever its own step.
    if (input.size() == 1)
        return Intermediate;
    if (!isFiveMinuteStep(input))
        return Invalid;
    return state;
}

void MinuteValidator::fixup(QString &input) const
{
    QIntValidator::fixup(input);
    if (input.size() == 1) {
        // A single digit keeps what was typed: it gets a leading zero when that makes a whole
        // step ("5" is "05"), and stays as typed otherwise so that the user can finish it.
        QString padded = QLatin1Char('0') + input;
        int pos = padded.size();
        if (validate(padded, pos) == Acceptable)
            input = padded;
        return;
    }
    if (!input.isEmpty() && !isFiveMinuteStep(input))
        input = QStringLiteral("00");
}
