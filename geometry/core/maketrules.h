#pragma once
// The decisions of the maket loader that need no database or scene: article codes, the facade
// processing of a front, which colours the parts take, where a handle goes, which turns tilt.

#include "settings.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

namespace geometry
{

// The text itself, or "*" when it is empty.
QString ArtOrStar(const QString &text);

// The place-height suffix of an article: ".10" for about 100 mm, ".15" for about 150 mm, ".0"
// otherwise (5 x round-half-even(|h| / 50)).
QString HeightCode(double placeHeight);

// Facade processing (hndFront.Nr) of a front of the given size: drawers for a plain front with a
// side of 250 mm or less, the insert design for a front with an insert, and none for a strip of
// 70 mm or less.
short FacadeProcessing(bool plain, double height, double width, const app::SuiteParamsRec &suite);

// A part turned by this angle stands at a slant: what is left after taking off the largest
// multiple of 90 not above the angle is more than 10 degrees (85 and -5 tilt, 5, -85 and 95 do not).
bool TiltsPart(double angle);

// The colours and handles a cabinet was stored with in an order row (OrderObj); an empty optional
// is a Null field.
struct OrderObjColours {
    std::optional<std::int32_t> colordesk, colordesknr;
    std::optional<std::int32_t> colorfront, colorfrontnr;
    std::optional<std::int32_t> ColorFrontWthGlass, ColorFrontNrWthGlass;
    std::optional<std::int32_t> ColorFil, ColorFilNr;
    std::optional<std::int32_t> GlassNr;
    std::optional<std::int32_t> dhandlebig, dhandlelittle;
    std::optional<float> dHandleBigPrice, dHandleLittlePrice;

    // Reads the fields through a getter, e.g. one over an OrderObj cursor or query row.
    static OrderObjColours fromRow(const std::function<QVariant(const QString &)> &field);
};

// Handle prices taken from an order row (0 when not stored).
struct HandlePrices {
    float big = 0, little = 0;
};

// Puts the stored colours of an order row over the suite parameters a cabinet is built with.
void ApplyOrderColours(app::SuiteParamsRec &params, const OrderObjColours &order, bool modelHasFront,
                       HandlePrices &prices);

// The colours the parts of one cabinet take.
struct PartColours {
    std::int32_t body = 0, bodyNr = 0;
    std::int32_t front = 0, frontNr = 0;
    std::int32_t glazed = 0, glazedNr = 0; // fronts with an insert
    std::int32_t fil = 0, filNr = 0;
};

struct ColourInput {
    bool fromOrder = false;
    bool hasSuite = false;
    bool hasFront = false;
    bool hasGlassFront = false;
    const OrderObjColours *order = nullptr; // only read when fromOrder
};

PartColours ChoosePartColours(const app::SuiteParamsRec &params, const ColourInput &in);

// The colour a board takes by its ColorAs: 0 body, 1 front, 2 filling.
void BoardColour(const PartColours &c, int colorAs, std::int32_t &colour, std::int32_t &colourNr);

// Where and how a front's handle goes.
struct MaketHandle {
    std::int32_t object = 0; // handle catalogue object
    int handleType = 0;
    int posX = 0, posY = 0; // 0 centre, 1 left/top, 2 right/bottom
    float sideOffset = 0, topOffset = 0;
    bool vertical = false;
    float price = 0;
};

MaketHandle PlaceHandle(const app::SuiteParamsRec &params, int dhposx, int dhposy, bool vertical,
                        int handleType, const HandlePrices &prices);

} // namespace geometry
