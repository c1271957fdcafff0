/*
 * These are the maket loader's rules that need no database or scene: article-code pieces, facade
 * processing, the tilt test, and the colour and handle choices. Order-row fields are read through
 * a getter into OrderObjColours. ApplyOrderColours lays them over the suite parameters and
 * collects the handle prices. ChoosePartColours then picks the body, front, glazed and filling
 * colours, and BoardColour gives each board one of them. PlaceHandle uses the same parameters and
 * prices for a front's handle.
 */
#include "maketrules.h"

#include "utilities.h"

#include <cmath>

namespace geometry
{

QString ArtOrStar(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("*") : text;
}

QString HeightCode(double placeHeight)
{
    // Worked values: 100 gives 2, so n = 10 and the code is ".10". 125 gives 2.5, which rounds
    // half-even to 2, so ".10" again. 175 gives 3.5, which rounds to 4, so n = 20 and the code is
    // ".0".
    const qint64 n = 5 * app::RoundHalfEven(std::fabs(placeHeight) / 50.0);
    return QStringLiteral(".") + ((n == 10 || n == 15) ? QString::number(n) : QStringLiteral("0"));
}

short FacadeProcessing(bool plain, double height, double width, const app::SuiteParamsRec &suite)
{
    // The strip test comes first, so a 70 x 600 front gets 0 even when it has an insert.
    if (width <= 70 || height <= 70) return 0;
    if (!plain) return suite.hndFrontWthInsert;
    // For a plain front, 250 x 900 takes hndDrawer and 300 x 600 takes hndFront.
    return (height <= 250 || width <= 250) ? suite.hndDrawer : suite.hndFront;
}

bool TiltsPart(double angle)
{
    // Using floor keeps the rest in [0, 90) for negative angles too: -95 gives 85. The test is
    // strict, so 190 gives exactly 10 and does not tilt.
    const double rest = angle - std::floor(angle / 90.0) * 90.0;
    return rest > 10.0;
}

OrderObjColours OrderObjColours::fromRow(const std::function<QVariant(const QString &)> &field)
{
    auto L = [&](const char *name) -> std::optional<std::int32_t> {
        const QVariant v = field(QLatin1String(name));
        // A Null field and an invalid variant (such as a missing column) both read as absent.
        if (v.isNull() || !v.isValid()) return std::nullopt;
        return std::int32_t(app::NzL(v));
    };
    auto F = [&](const char *name) -> std::optional<float> {
        const QVariant v = field(QLatin1String(name));
        if (v.isNull() || !v.isValid()) return std::nullopt;
        return float(app::NzD(v));
    };
    OrderObjColours o;
    o.colordesk = L("colordesk");
    o.colordesknr = L("colordesknr");
    o.colorfront = L("colorfront");
    o.colorfrontnr = L("colorfrontnr");
    o.ColorFrontWthGlass = L("ColorFrontWthGlass");
    o.ColorFrontNrWthGlass = L("ColorFrontNrWthGlass");
    o.ColorFil = L("ColorFil");
    o.ColorFilNr = L("ColorFilNr");
    o.GlassNr = L("GlassNr");
    o.dhandlebig = L("dhandlebig");
    o.dhandlelittle = L("dhandlelittle");
    o.dHandleBigPrice = F("dHandleBigPrice");
    o.dHandleLittlePrice = F("dHandleLittlePrice");
    return o;
}

void ApplyOrderColours(app::SuiteParamsRec &p, const OrderObjColours &o, bool modelHasFront,
                       HandlePrices &prices)
{
    // A colour and its palette number travel together; a Null number next to a stored colour
    // means a free colour (number 0).
    auto pair = [](const std::optional<std::int32_t> &c, const std::optional<std::int32_t> &nr,
                   std::int32_t &colour, std::int32_t &colourNr) {
        if (!c) return false;
        colour = *c;
        colourNr = nr.value_or(0);
        return true;
    };
    // Nothing changes when the order has no desk colour. The desk colour is copied to the
    // open-frame colour only when the model has no front.
    if (pair(o.colordesk, o.colordesknr, p.FrameColor, p.FrameColorNr) && !modelHasFront)
        pair(o.colordesk, o.colordesknr, p.FrameColorCgOpen, p.FrameColorNrCgOpen);
    // The glass-frame colour follows colordesk only when the order stores a glazed-front colour.
    // If colordesk is Null at that point, the glass-frame colour stays as it was.
    if (pair(o.ColorFrontWthGlass, o.ColorFrontNrWthGlass, p.FrontColorCgGlass, p.FrontColorNrCgGlass))
        pair(o.colordesk, o.colordesknr, p.FrameColorCgGlass, p.FrameColorNrCgGlass);
    pair(o.colorfront, o.colorfrontnr, p.FrontColor, p.FrontColorNr);
    if (o.GlassNr) p.GlassNr = *o.GlassNr;
    pair(o.ColorFil, o.ColorFilNr, p.FilColor, p.FilColorNr);
    // A stored handle with a Null price gets price 0. A Null handle leaves both the parameter and
    // its price untouched.
    if (o.dhandlebig) {
        p.dhandlebig = *o.dhandlebig;
        prices.big = o.dHandleBigPrice.value_or(0);
    }
    if (o.dhandlelittle) {
        p.dhandlelittle = *o.dhandlelittle;
        prices.little = o.dHandleLittlePrice.value_or(0);
    }
}

PartColours ChoosePartColours(const app::SuiteParamsRec &p, const ColourInput &in)
{
    PartColours c;
    c.body = p.FrameColor;
    c.bodyNr = p.FrameColorNr;
    c.front = p.FrontColor;
    c.frontNr = p.FrontColorNr;
    c.glazed = c.front;
    c.glazedNr = c.frontNr;
    c.fil = p.FilColor;
    c.filNr = p.FilColorNr;
    // The suite's per-case colours apply only when the cabinet is built from a suite, not from an
    // order, and not every "as entire" flag is set.
    const bool allEntire =
        p.GlassFrontAsEntire && p.OpenFrameAsEntire && p.OpenFrameAsGlass && p.GlassFrameAsEntire;
    if (!in.fromOrder && in.hasSuite && !allEntire) {
        if (in.hasGlassFront) {
            // For a glazed cabinet, if the frame is not treated as entire, both the body and the
            // glazed colour switch to their glass variants. Otherwise only the glazed colour
            // switches, and only when the glass front is not treated as entire.
            if (!p.GlassFrameAsEntire) {
                c.body = p.FrameColorCgGlass;
                c.bodyNr = p.FrameColorNrCgGlass;
                c.glazed = p.FrontColorCgGlass;
                c.glazedNr = p.FrontColorNrCgGlass;
            } else if (!p.GlassFrontAsEntire) {
                c.glazed = p.FrontColorCgGlass;
                c.glazedNr = p.FrontColorNrCgGlass;
            }
        } else if (!in.hasFront) {
            // For a cabinet with no front at all, OpenFrameAsGlass wins over OpenFrameAsEntire.
            if (p.OpenFrameAsGlass) {
                c.body = p.FrameColorCgGlass;
                c.bodyNr = p.FrameColorNrCgGlass;
            } else if (!p.OpenFrameAsEntire) {
                c.body = p.FrameColorCgOpen;
                c.bodyNr = p.FrameColorNrCgOpen;
            }
        }
    }
    // A glazed colour stored in the order overrides everything above; a Null number reads as 0.
    if (in.fromOrder && in.order && in.order->ColorFrontWthGlass) {
        c.glazed = *in.order->ColorFrontWthGlass;
        c.glazedNr = in.order->ColorFrontNrWthGlass.value_or(0);
    }
    return c;
}

void BoardColour(const PartColours &c, int colorAs, std::int32_t &colour, std::int32_t &colourNr)
{
    // Any other ColorAs, including a negative one, gives the body colour.
    switch (colorAs) {
    case 1:
        colour = c.front;
        colourNr = c.frontNr;
        break;
    case 2:
        colour = c.fil;
        colourNr = c.filNr;
        break;
    default:
        colour = c.body;
        colourNr = c.bodyNr;
        break;
    }
}

MaketHandle PlaceHandle(const app::SuiteParamsRec &p, int dhposx, int dhposy, bool vertical, int handleType,
                        const HandlePrices &prices)
{
    MaketHandle h;
    // Handle types 0 and 1 take the big handle and its price; 2 and above take the little one.
    const bool big = handleType < 2;
    h.object = big ? p.dhandlebig : p.dhandlelittle;
    h.price = big ? prices.big : prices.little;
    h.handleType = handleType;
    h.vertical = vertical;
    // The centre flag of the chosen orientation forces the position along that handle to 0
    // (centre). For example, a horizontal handle with DhHCenter set and dhposx 2 gets posX 0.
    if (vertical) {
        h.sideOffset = p.DhVLeft;
        h.topOffset = p.DhVTop;
        h.posX = dhposx;
        h.posY = p.DhVCenter ? 0 : dhposy;
    } else {
        h.sideOffset = p.DhHLeft;
        h.topOffset = p.DhHTop;
        h.posX = p.DhHCenter ? 0 : dhposx;
        h.posY = dhposy;
    }
    return h;
}

} // namespace geometry
