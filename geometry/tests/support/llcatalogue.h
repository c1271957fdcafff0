#pragma once
// A small catalogue of long-length items written into a test base: one object and model of each
// item type with the companions it needs, prices in price list 1, one colour of the palette. The
// numbers are far from the demo catalogue's so that they never meet.

#include "database.h"

#include <QString>
#include <QVariantList>

namespace geomtest
{

namespace llcat
{
// Objects (and their models, same number)
constexpr int Plinth = 9020, Socle = 9060, DeskPlinth = 9035, Railing = 9045, Base = 9050, Edging = 9055,
              Fence = 9080;
// Companions
constexpr int Holder = 9101, Corner90 = 9102, Corner135 = 9103, Corner225 = 9104, Corner270 = 9105,
              Plug = 9106, Joint = 9107, LegMiddle = 9111, LegEnd = 9112;
// A palette colour with an article, and an object whose model has no profile
constexpr int Colour = 9301, ZeroProfile = 9099, NoModel = 9098;
} // namespace llcat

inline void addLlCatalogue(db::Database &d)
{
    using namespace llcat;
    auto object = [&](int nr, const QString &art, const QString &name, int type, int model,
                      QVariantList companions = {0, 0, 0, 0, 0, 0, 0}) {
        QVariantList row{
            nr, art, name, type, model == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(model),
            2,  0,   0};
        row << companions;
        d.execute(
            QStringLiteral("insert into object (Nr, Art, Name, Type, Model, Unit, Grp, InterChangeGroup, "
                           "objnrholder, objnrcorner90, objnrcorner135, objnrcorner225, objnrcorner270, "
                           "objnrplug, objnrjoint) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            row);
    };
    // Model: Nr, Type, Width, Height, Depth, PlaceHeight, then the long-length fields.
    auto model = [&](int nr, int type, double w, double h, double dp, double ph, QVariantList ll = {}) {
        while (ll.size() < 10)
            ll << 0;
        QVariantList row{nr, QStringLiteral("Макет %1").arg(nr), type, w, h, dp, ph};
        row << ll;
        d.execute(QStringLiteral("insert into objmodel (Nr, Name, Type, Width, Height, Depth, PlaceHeight, "
                                 "llAddLen2Corner, llCornerInnerRadius, llCornerShoulderLen, llHolderLen, "
                                 "llHolderThickness, llHolderTubeDiameter, llHolderTubeLen, "
                                 "llIntervalHolderFromBegin, llLegHeight, llMaxDistBetwHoldersOrLeggs) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  row);
    };
    auto price = [&](int nr, double p) {
        d.execute(
            QStringLiteral("insert into price (pricegroup, object, Price, CurrencyType) values (1, ?, ?, 1)"),
            {nr, p});
    };
    const QVariantList railingCompanions{Holder, Corner90, Corner135, 0, 0, Plug, Joint};
    const QVariantList cornerCompanions{0, Corner90, Corner135, Corner225, Corner270, 0, 0};
    // Plinth: length 3000, profile height 100, thickness 16; 10 mm added at inner corners.
    object(Plinth, QStringLiteral("PL"), QStringLiteral("Плинтус"), 20, Plinth);
    model(Plinth, 20, 100, 3000, 16, 0, {10});
    // Socle: length 3000, height 80, thickness 20, shoulder 40.
    object(Socle, QStringLiteral("SO"), QStringLiteral("Цоколь"), 60, Socle, cornerCompanions);
    model(Socle, 60, 80, 3000, 20, 0, {0, 0, 40});
    // Worktop plinth: 60 high, 20 thick, on a worktop at 870.
    object(DeskPlinth, QStringLiteral("DP"), QStringLiteral("Плинтус на столешницу"), 35, DeskPlinth,
           railingCompanions);
    model(DeskPlinth, 35, 60, 3000, 20, 870);
    // Railing: tube 16, maximum segment 1500, holders every 300 from 50, corner radius 30, shoulder 60.
    object(Railing, QStringLiteral("RL"), QStringLiteral("Релинг"), 45, Railing, railingCompanions);
    model(Railing, 45, 16, 16, 1500, 1200, {0, 30, 60, 20, 3, 8, 40, 50, 0, 300});
    // Base: section 30 x 30, profile length 3000, legs 150 high, at most 500 apart.
    object(Base, QStringLiteral("BS"), QStringLiteral("Основание"), 50, Base,
           {LegMiddle, LegEnd, 0, 0, 0, 0, 0});
    model(Base, 50, 30, 30, 3000, 0, {0, 0, 0, 0, 0, 0, 0, 0, 150, 500});
    // Edging: 40 wide, 2 thick.
    object(Edging, QStringLiteral("ED"), QStringLiteral("Окантовка"), 55, Edging, cornerCompanions);
    model(Edging, 55, 40, 3000, 2, 870);
    // Fence: section 40 high, 30 deep, at most 2400 long; balusters of 20 every 100, 800 high.
    object(Fence, QStringLiteral("FN"), QStringLiteral("Ограждение"), 80, Fence);
    model(Fence, 80, 30, 40, 2400, 900, {0, 0, 0, 0, 0, 20, 0, 0, 800, 100});
    // Broken items.
    object(ZeroProfile, QStringLiteral("ZP"), QStringLiteral("Без профиля"), 20, ZeroProfile);
    model(ZeroProfile, 20, 0, 3000, 0, 0);
    object(NoModel, QStringLiteral("NM"), QStringLiteral("Без макета"), 20, 0);
    for (auto [nr, art] : {std::pair{Holder, "H"},
                           {Corner90, "C90"},
                           {Corner135, "C135"},
                           {Corner225, "C225"},
                           {Corner270, "C270"},
                           {Plug, "PG"},
                           {Joint, "J"},
                           {LegMiddle, "LM"},
                           {LegEnd, "LE"}})
        object(nr, QString::fromLatin1(art), QStringLiteral("Комплектующее ") + QString::fromLatin1(art),
               nr == LegMiddle ? 51
               : nr == LegEnd  ? 52
                               : 100,
               0);
    int p = 100;
    for (int nr : {Plinth, Socle, DeskPlinth, Railing, Base, Edging, Fence, Holder, Corner90, Corner135,
                   Corner225, Corner270, Plug, Joint, LegMiddle, LegEnd})
        price(nr, p += 10);
    d.execute(QStringLiteral("insert into palcolor (Nr, Palette, Name, Art, Color) values (?, 1, ?, ?, ?)"),
              {Colour, QStringLiteral("Алюминий матовый"), QStringLiteral("AL"), 0xC0C0C0});
}

} // namespace geomtest

#include "llitem.h"
#include "longlength.h"
#include "scene.h"

#include <QPointF>
#include <vector>

namespace geomtest
{

// Draws a chain as the drawing tool does: the pieces one after the other with the corner between
// each two; a piece's holders, joints or legs once the next piece has trimmed it; then the cut
// lengths and the end plugs.
// Returns the pieces.
inline std::vector<int> drawChain(geometry::LongLengthMaker &m, int objectNr, int type,
                                  const std::vector<QPointF> &points)
{
    return m.MakeChain(objectNr, type, points);
}

} // namespace geomtest
