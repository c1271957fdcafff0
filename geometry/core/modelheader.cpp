/*
 * Converts between a model header and the text fields of its window. Millimetre values are shown
 * in cm with one decimal, and typed cm are read back into mm after range checks. In both
 * directions, an orientation outside 0–2 becomes 0.
 */
#include "modelheader.h"

#include "utilities.h"

#include <cmath>

namespace geometry
{

QStringList OrientationNames()
{
    return {QStringLiteral("Не меняется"), QStringLiteral("Левый"), QStringLiteral("Правый")};
}

double ReadTypedNumber(const QString &text)
{
    // The prefix makes "" read as 0 and ".5" as 0.5. A leading minus gives "0-3", which is
    // unreadable and reads 0.
    QString t = QStringLiteral("0") + text.trimmed();
    t.replace(app::DecimalSep(), QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

static QString oneDecimal(double mm)
{
    // For example, 745 mm is shown as "74.5", with the dot then turned into the locale's
    // separator.
    return app::FromDotDecimal(QString::number(mm / 10.0, 'f', 1));
}

HeaderFields FieldsFromHeader(const ModelHeader &h)
{
    HeaderFields f;
    f.name = h.Name;
    f.placeHeight = oneDecimal(h.PlaceHeight);
    f.left = oneDecimal(h.dLeft);
    f.back = oneDecimal(h.dBack);
    f.right = oneDecimal(h.dRight);
    f.orientation = (h.orientation >= 0 && h.orientation <= 2) ? h.orientation : 0;
    return f;
}

QString ApplyHeaderFields(const HeaderFields &f, ModelHeader &h)
{
    // A name of blanks only is as good as none: it could not be found in the lists.
    if (f.name.trimmed().isEmpty()) return QStringLiteral("Необходимо ввести наименование");
    // Gaps are whole millimetres; a value beyond what the field holds is refused, not wrapped.
    const double ph = ReadTypedNumber(f.placeHeight) * 10;
    const double gaps[3] = {ReadTypedNumber(f.left) * 10, ReadTypedNumber(f.back) * 10,
                            ReadTypedNumber(f.right) * 10};
    // All checks run before any field is written, so a refusal leaves the header unchanged.
    if (std::abs(ph) > 100000) return QStringLiteral("Недопустимая высота установки");
    for (double g : gaps)
        if (std::abs(g) > 32767) return QStringLiteral("Недопустимый отступ от стены");
    // A name that is too long is cut to its first 50 characters, not refused. The mounting height
    // is kept unrounded, while the gaps round half-even: 1.25 cm gives 12.5 mm and is stored as
    // 12.
    h.Name = f.name.left(HeaderNameMaxLength);
    h.PlaceHeight = ph;
    h.dLeft = int(app::RoundHalfEven(gaps[0]));
    h.dBack = int(app::RoundHalfEven(gaps[1]));
    h.dRight = int(app::RoundHalfEven(gaps[2]));
    h.orientation = (f.orientation >= 0 && f.orientation <= 2) ? f.orientation : 0;
    return {};
}

QString ConstructorCaption(const ModelHeader &h)
{
    return QStringLiteral("Конструирование макетов: ") + h.Name;
}

} // namespace geometry
