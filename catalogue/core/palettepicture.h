#pragma once
// Filling a palette from a picture: the colour under the pointer, the size the picture window
// takes for a picture, the names proposed and stored for the picked colours, and storing them.

#include "materials.h"

#include <QImage>
#include <functional>

namespace catalogue
{

// The colour of the picture's pixel at pos; nothing outside the picture or for a null picture.
std::optional<RgbValue> PixelColor(const QImage &picture, QPoint pos);
// Text colour that stays readable on a picked colour: 255 minus each component.
RgbValue InvertedColor(RgbValue rgb);

// The picture's size on screen and the window's size for it.
struct PictureFit {
    QSize picture; // scaled down when the picture does not fit the screen
    QSize window;
};
// frame: what the window adds around the picture (borders; the picture's top offset in height).
PictureFit FitPicture(QSize picture, QSize frame, int pictureTop, QSize screen);

// The colours picked from one picture, with the names proposed for them.
class PaletteFromPicture
{
public:
    // A purely numeric name shorter than 4 characters is padded with blanks on the left.
    static QString StoredName(const QString &typed);
    // The last numeric name entered plus 1; empty before any.
    QString proposal() const;

    enum class Outcome { Stored, Replaced, Kept, NoPalette, EmptyName };
    // Stores colour under the typed name in palette (palette < 0: none selected). When the name
    // is taken, confirmReplace decides whether the old colour is overwritten. Throws db::DbError.
    Outcome Save(db::Database &db, int palette, const QString &typed, RgbValue color,
                 const std::function<bool()> &confirmReplace);

private:
    std::optional<qint64> m_lastNumber;
};

} // namespace catalogue
