/*
 * Picks colours out of a picture and stores them in a palette under typed names. FitPicture works
 * out how large the picture and its window may be on the given screen. PaletteFromPicture
 * remembers the last purely numeric name that was saved, so proposal() can offer the next number.
 * Save pads the typed name through StoredName, so the name it looks up and the name it stores are
 * the same.
 */
#include "palettepicture.h"

#include <algorithm>
#include <cmath>

namespace catalogue
{

std::optional<RgbValue> PixelColor(const QImage &picture, QPoint pos)
{
    if (picture.isNull() || !picture.rect().contains(pos)) return std::nullopt;
    return FromQColor(picture.pixelColor(pos));
}

RgbValue InvertedColor(RgbValue rgb)
{
    return Rgb(255 - ColorComponent(rgb, 1), 255 - ColorComponent(rgb, 2), 255 - ColorComponent(rgb, 3));
}

PictureFit FitPicture(QSize picture, QSize frame, int pictureTop, QSize screen)
{
    PictureFit fit;
    fit.picture = picture;
    const int needW = picture.width() + frame.width();
    const int needH = picture.height() + frame.height() + pictureTop;
    // Each ratio says how many times the needed size exceeds the space available. Dividing both
    // sides by the larger ratio keeps the picture's aspect. Example: a 2000×1000 picture with a
    // thin frame on a 1000-wide screen gives overW of about 2, so the picture becomes just under
    // 1000×500. std::max(1, …) avoids dividing by zero when the screen is no taller than
    // pictureTop.
    const double overH = double(needH) / std::max(1, screen.height() - pictureTop);
    const double overW = double(needW) / std::max(1, screen.width());
    if (needH > screen.height() - pictureTop || needW > screen.width()) {
        const double k = std::max(overH, overW);
        fit.picture = QSize(std::max(1, int(picture.width() / k)), std::max(1, int(picture.height() / k)));
    }
    int w = fit.picture.width() + frame.width();
    int h = fit.picture.height() + frame.height() + pictureTop;
    if (w < Twips(4275)) w = Twips(7275);
    if (w > screen.width()) w = screen.width();
    if (h < Twips(1500)) h = Twips(1500);
    if (h > screen.height()) h = screen.height();
    fit.window = QSize(w, h);
    return fit;
}

namespace
{

// A sign or a blank makes the text non-numeric. ok is false for digit strings too long for qint64.
bool numeric(const QString &text, qint64 *value = nullptr)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (value) *value = v;
    return ok;
}

} // namespace

QString PaletteFromPicture::StoredName(const QString &typed)
{
    // Example: "7" is stored as "   7", while "1234" and "A7" are stored as typed.
    if (numeric(typed) && typed.size() < 4) return typed.rightJustified(4, QLatin1Char(' '));
    return typed;
}

QString PaletteFromPicture::proposal() const
{
    return m_lastNumber ? QString::number(*m_lastNumber + 1) : QString();
}

PaletteFromPicture::Outcome PaletteFromPicture::Save(db::Database &db, int palette, const QString &typed,
                                                     RgbValue color,
                                                     const std::function<bool()> &confirmReplace)
{
    if (palette < 0) return Outcome::NoPalette;
    if (typed.trimmed().isEmpty()) return Outcome::EmptyName;
    qint64 number = 0;
    // The number is remembered before the name is checked, so the proposal follows it even when
    // the user then keeps the old colour.
    if (numeric(typed.trimmed(), &number)) m_lastNumber = number;
    const QString name = StoredName(typed);
    // The lookup uses the padded name, so a typed "7" finds a stored "   7".
    if (FindMaterialByName(db, palette, name)) {
        // Without a callback, an existing name is never overwritten.
        if (!confirmReplace || !confirmReplace()) return Outcome::Kept;
        StoreNamedColor(db, palette, name, color);
        return Outcome::Replaced;
    }
    StoreNamedColor(db, palette, name, color);
    return Outcome::Stored;
}

} // namespace catalogue
