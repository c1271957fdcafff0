// The loader's decisions that need no database: height codes, facade processing, tilted parts,
// the colour choice for new and stored cabinets, handle placement codes, the selection turn.

#include "maketrules.h"
#include "scene.h"
#include "toolstate.h"
#include "turn.h"

#include <QtTest>
#include <optional>

using namespace geometry;

// Qt test class that checks the loader's pure rules against one fixed suite record, and each
// data-driven slot pairs a _data table with a fetch-and-compare slot.
class MaketRulesTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    // Dereferences the optional, which std::in_place fills when the test object is built.
    scene::Scene &scene() { return *m_fixture; }

    // Builds the suite record that every test starts from, and each colour, handle code, offset
    // and handle object gets a distinct number so that an expected value shows which field a rule
    // picked, e.g. body 110 can only come from FrameColorCgGlass.
    static app::SuiteParamsRec suite()
    {
        app::SuiteParamsRec p;
        p.FrameColor = 100, p.FrameColorNr = 1;
        p.FrontColor = 200, p.FrontColorNr = 2;
        p.FilColor = 300, p.FilColorNr = 3;
        p.FrameColorCgGlass = 110, p.FrameColorNrCgGlass = 11;
        p.FrontColorCgGlass = 210, p.FrontColorNrCgGlass = 21;
        p.FrameColorCgOpen = 120, p.FrameColorNrCgOpen = 12;
        // The facadeProcessing rows expect these numbers: hndFront 1 for doors, hndDrawer 2 for
        // drawers, hndFrontWthInsert 3 for glazed fronts.
        p.hndFront = 1, p.hndFrontWthInsert = 3, p.hndDrawer = 2;
        p.DhHLeft = 40, p.DhHTop = 60, p.DhVLeft = 35, p.DhVTop = 45;
        p.dhandlebig = 501, p.dhandlelittle = 502;
        return p;
    }

private slots:
    // The rows expect only heights of 100 and 150 to get their own code: the ties 125 and 75 both
    // give ".10", while the tie 175 and the heights 0, 720 and 1400 fall to ".0", and -100 codes
    // like 100.
    void heightCode_data()
    {
        QTest::addColumn<double>("h");
        QTest::addColumn<QString>("code");
        QTest::newRow("150") << 150.0 << ".15";
        QTest::newRow("125 half to even") << 125.0 << ".10";
        QTest::newRow("75 half to even") << 75.0 << ".10";
        QTest::newRow("175 half to even") << 175.0 << ".0";
        QTest::newRow("100 negative sign") << -100.0 << ".10";
        QTest::newRow("0") << 0.0 << ".0";
        QTest::newRow("720") << 720.0 << ".0";
        QTest::newRow("1400") << 1400.0 << ".0";
    }
    void heightCode()
    {
        QFETCH(double, h);
        QFETCH(QString, code);
        QCOMPARE(HeightCode(h), code);
    }

    // An empty article becomes "*" and a non-empty one passes through unchanged.
    void artOrStar()
    {
        QCOMPARE(ArtOrStar(QString()), QStringLiteral("*"));
        QCOMPARE(ArtOrStar(QStringLiteral("DS")), QStringLiteral("DS"));
    }

    // A plain facade 250 high or 250 wide is a drawer (2) while 251 high is a door (1); 70 in
    // either dimension gives 0 even when glazed, and glazing wins over the drawer width, so a
    // 200-wide glazed front still gets 3.
    void facadeProcessing_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("w");
        QTest::addColumn<int>("nr");
        QTest::newRow("door") << true << 700.0 << 400.0 << 1;
        QTest::newRow("drawer by height") << true << 250.0 << 600.0 << 2;
        QTest::newRow("drawer by width") << true << 700.0 << 250.0 << 2;
        QTest::newRow("just above drawer") << true << 251.0 << 600.0 << 1;
        QTest::newRow("glazed door") << false << 700.0 << 400.0 << 3;
        QTest::newRow("narrow glazed") << false << 700.0 << 200.0 << 3;
        QTest::newRow("strip by width") << true << 400.0 << 70.0 << 0;
        QTest::newRow("strip by height") << true << 70.0 << 400.0 << 0;
        QTest::newRow("glazed strip") << false << 400.0 << 70.0 << 0;
    }
    void facadeProcessing()
    {
        QFETCH(bool, plain);
        QFETCH(double, h);
        QFETCH(double, w);
        QFETCH(int, nr);
        QCOMPARE(int(FacadeProcessing(plain, h, w, suite())), nr);
    }

    // The rows expect a tilt only for -5, 45 and 85, while 5, exactly 10, 95, -85 and both right
    // angles count as untilted.
    void tilt_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("tilts");
        QTest::newRow("-5") << -5.0 << true;
        QTest::newRow("85") << 85.0 << true;
        QTest::newRow("95") << 95.0 << false;
        QTest::newRow("5") << 5.0 << false;
        QTest::newRow("-85") << -85.0 << false;
        QTest::newRow("10 exactly") << 10.0 << false;
        QTest::newRow("45") << 45.0 << true;
        QTest::newRow("90") << 90.0 << false;
        QTest::newRow("-90") << -90.0 << false;
    }
    void tilt()
    {
        QFETCH(double, angle);
        QFETCH(bool, tilts);
        QCOMPARE(TiltsPart(angle), tilts);
    }

    // With a glazed front the body takes FrameColorCgGlass (110) and the glazed part
    // FrontColorCgGlass (210), unless GlassFrameAsEntire or GlassFrontAsEntire send them back to
    // the solid 100 and 200; without fronts the body takes FrameColorCgOpen (120), or 110 with
    // OpenFrameAsGlass, or 100 with OpenFrameAsEntire.
    void coloursNewInsertion_data()
    {
        QTest::addColumn<bool>("hasFront");
        QTest::addColumn<bool>("hasGlass");
        QTest::addColumn<bool>("glassFrame"); // GlassFrameAsEntire
        QTest::addColumn<bool>("glassFront"); // GlassFrontAsEntire
        QTest::addColumn<bool>("openGlass");  // OpenFrameAsGlass
        QTest::addColumn<bool>("openEntire"); // OpenFrameAsEntire
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("glazed");
        QTest::newRow("glazed, own frame") << true << true << false << false << false << false << 110 << 210;
        QTest::newRow("glazed, frame as solid, own front")
            << true << true << true << false << false << false << 100 << 210;
        QTest::newRow("glazed, all as solid but open")
            << true << true << true << true << false << false << 100 << 200;
        QTest::newRow("solid fronts") << true << false << false << false << false << false << 100 << 200;
        QTest::newRow("open as glazed") << false << false << false << false << true << false << 110 << 200;
        QTest::newRow("open own colour") << false << false << false << false << false << false << 120 << 200;
        QTest::newRow("open as solid") << false << false << false << false << false << true << 100 << 200;
        // With a glazed front present, both glazed flags set still yield the solid 100 and 200
        // even though the open-frame flags are on too.
        QTest::newRow("all four flags") << true << true << true << true << true << true << 100 << 200;
    }
    void coloursNewInsertion()
    {
        QFETCH(bool, hasFront);
        QFETCH(bool, hasGlass);
        QFETCH(bool, glassFrame);
        QFETCH(bool, glassFront);
        QFETCH(bool, openGlass);
        QFETCH(bool, openEntire);
        QFETCH(int, body);
        QFETCH(int, glazed);
        app::SuiteParamsRec p = suite();
        p.GlassFrameAsEntire = glassFrame;
        p.GlassFrontAsEntire = glassFront;
        p.OpenFrameAsGlass = openGlass;
        p.OpenFrameAsEntire = openEntire;
        ColourInput in;
        // hasSuite puts the glazed and open rules in force, and in every row front and fil are
        // checked to stay at the suite's 200 and 300.
        in.hasSuite = true;
        in.hasFront = hasFront;
        in.hasGlassFront = hasGlass;
        const PartColours c = ChoosePartColours(p, in);
        QCOMPARE(c.body, body);
        QCOMPARE(c.glazed, glazed);
        QCOMPARE(c.front, 200);
        QCOMPARE(c.fil, 300);
    }

    // Without a suite the glazed and open rules do not apply.
    void coloursWithoutSuite()
    {
        ColourInput in;
        in.hasGlassFront = in.hasFront = true;
        // Even with a glazed front, the body stays at FrameColor 100 rather than the glazed 110.
        QCOMPARE(ChoosePartColours(suite(), in).body, 100);
    }

    // A stored cabinet takes the colours of its order row; the glazed-cabinet rules of a new
    // insertion do not apply, and fields left Null keep the suite's.
    void coloursFromOrder()
    {
        app::SuiteParamsRec p = suite();
        // Only some order fields are filled, and the rest stay empty and leave the suite's values
        // alone, as FrontColor 200 and dhandlebig 501 show.
        OrderObjColours o;
        o.colordesk = 777;
        o.colordesknr = 7;
        o.ColorFrontWthGlass = 888;
        o.ColorFrontNrWthGlass = 8;
        o.dhandlelittle = 600;
        o.dHandleLittlePrice = 12.5f;
        HandlePrices prices;
        // The third argument tells whether the model has fronts, and colordesk 777 replaces both
        // FrameColor and FrameColorCgGlass while FrameColorCgOpen keeps 120 here.
        ApplyOrderColours(p, o, true, prices);
        QCOMPARE(p.FrameColor, 777);
        QCOMPARE(p.FrameColorCgGlass, 777);
        QCOMPARE(p.FrameColorCgOpen, 120); // the model has fronts
        QCOMPARE(p.FrontColor, 200);       // Null: unchanged
        QCOMPARE(p.dhandlelittle, 600);
        QCOMPARE(p.dhandlebig, 501);
        // Only the little handle's price is filled, so the big one stays 0.
        QCOMPARE(prices.little, 12.5f);
        QCOMPARE(prices.big, 0.0f);
        ColourInput in;
        in.fromOrder = true;
        in.hasSuite = in.hasFront = in.hasGlassFront = true;
        in.order = &o;
        // With fromOrder and the order pointer set, body and glazed take colordesk and
        // ColorFrontWthGlass with their numbers instead of the suite's glazed rules.
        const PartColours c = ChoosePartColours(p, in);
        QCOMPARE(c.body, 777);
        QCOMPARE(c.bodyNr, 7);
        QCOMPARE(c.glazed, 888);
        QCOMPARE(c.glazedNr, 8);
        QCOMPARE(c.front, 200);

        app::SuiteParamsRec open = suite();
        // Passing false for fronts lets the order's frame colour reach FrameColorCgOpen as well.
        ApplyOrderColours(open, o, false, prices);
        QCOMPARE(open.FrameColorCgOpen, 777);
    }

    void orderRowNulls()
    {
        // fromRow reads each field through the callback: a null QVariant leaves the field empty,
        // while a filled one is converted, the double 3.5 becoming a float price.
        const OrderObjColours o = OrderObjColours::fromRow([](const QString &f) {
            if (f == QLatin1String("colorfront")) return QVariant(42);
            if (f == QLatin1String("dHandleBigPrice")) return QVariant(3.5);
            return QVariant(QMetaType(QMetaType::Int)); // Null
        });
        QVERIFY(o.colorfront && *o.colorfront == 42);
        QVERIFY(!o.colordesk);
        QVERIFY(!o.GlassNr);
        QVERIFY(o.dHandleBigPrice && *o.dHandleBigPrice == 3.5f);
    }

    void boardColour()
    {
        PartColours c;
        c.body = 1, c.bodyNr = 11, c.front = 2, c.frontNr = 12, c.fil = 3, c.filNr = 13;
        // The second argument picks the board kind, so 0 gives the body number 11, 1 the front 12
        // and 2 the fil 13; only nr is checked.
        std::int32_t col = 0, nr = 0;
        BoardColour(c, 0, col, nr);
        QCOMPARE(nr, 11);
        BoardColour(c, 1, col, nr);
        QCOMPARE(nr, 12);
        BoardColour(c, 2, col, nr);
        QCOMPARE(nr, 13);
    }

    // Offsets follow the vertical flag: 40/60 from DhHLeft/DhHTop when horizontal, 35/45 from
    // DhVLeft/DhVTop when vertical. The object follows the type passed in: types 0 and 1 give
    // dhandlebig 501, and types 2 and 3 give dhandlelittle 502.
    void handlePlacement_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("hCenter");
        QTest::addColumn<bool>("vCenter");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("posX");
        QTest::addColumn<int>("posY");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("object");
        // hCenter on a horizontal handle clears both positions, and vCenter on a vertical one
        // clears only posY, while the last row shows hCenter has no effect on a vertical handle.
        QTest::newRow("horizontal") << false << false << false << 1 << 2 << 1 << 40 << 60 << 501;
        QTest::newRow("horizontal centred") << false << true << false << 0 << 0 << 1 << 40 << 60 << 501;
        QTest::newRow("vertical") << true << false << false << 2 << 2 << 1 << 35 << 45 << 502;
        QTest::newRow("vertical centred") << true << false << true << 3 << 2 << 0 << 35 << 45 << 502;
        QTest::newRow("vertical ignores hCenter") << true << true << false << 1 << 2 << 1 << 35 << 45 << 501;
    }
    void handlePlacement()
    {
        QFETCH(bool, vertical);
        QFETCH(bool, hCenter);
        QFETCH(bool, vCenter);
        QFETCH(int, type);
        QFETCH(int, posX);
        QFETCH(int, posY);
        QFETCH(int, side);
        QFETCH(int, top);
        QFETCH(int, object);
        app::SuiteParamsRec p = suite();
        p.DhHCenter = hCenter;
        p.DhVCenter = vCenter;
        // The 2 and 1 come back as posX and posY when no centring applies; type is an input here,
        // not a checked result.
        const MaketHandle h = PlaceHandle(p, 2, 1, vertical, type, HandlePrices{});
        QCOMPARE(h.posX, posX);
        QCOMPARE(h.posY, posY);
        QCOMPARE(int(h.sideOffset), side);
        QCOMPARE(int(h.topOffset), top);
        QCOMPARE(h.object, object);
    }

    // A total angle splits into quarter turns and a rest below 90: 375 reduces to 15, giving 0 and
    // 15; -5 becomes 355, giving 3 and 85; 360 stays whole as quarter 4, while -360 gives 0 and 0.
    void normaliseTurn_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<int>("rest");
        QTest::newRow("375") << 375 << 0 << 15;
        QTest::newRow("-5") << -5 << 3 << 85;
        QTest::newRow("360 kept") << 360 << 4 << 0;
        QTest::newRow("95") << 95 << 1 << 5;
        QTest::newRow("-360") << -360 << 0 << 0;
    }
    void normaliseTurn()
    {
        QFETCH(int, total);
        QFETCH(int, quarter);
        QFETCH(int, rest);
        // Both outputs start at -1 so that one left unwritten fails the compare.
        int q = -1, r = -1;
        scene::NormaliseTurn(total, q, r);
        QCOMPARE(q, quarter);
        QCOMPARE(r, rest);
    }

    // Two records turned together keep their places relative to each other: a quarter turn
    // about the frame centre carries +X into +Z.
    void turnSelectionAboutCentre()
    {
        // The scene is cleared before and after, so this test neither sees nor leaves objects from
        // other tests.
        scene().ClearScene();
        for (int x : {0, 1000}) {
            const int i = scene().AppendObj();
            scene::SceneObj &o = scene().SceneObjs[size_t(i)];
            o.X = x;
            // Each object is a 200 by 100 outline centred on its origin with one face vertex at X
            // 100, so the turn can be read off the coordinates.
            o.Views[0].Outline = {scene::Pt2f{-100, -50}, scene::Pt2f{100, -50}, scene::Pt2f{100, 50},
                                  scene::Pt2f{-100, 50}};
            o.Faces.push_back(scene::ObjFace{});
            o.Faces[0].V = {scene::Vec3f{100, 0, 0}};
            o.Selected = true;
        }
        // The frame centre lies midway between X 0 and 1000, at 500.
        scene::RedefinePlanSelFrame(scene());
        QCOMPARE(scene().SelFrame.Center.h, 500.0f);
        // Each object turns about that centre: the one at offset -500 on X goes to Z -500 and the
        // one at +500 to Z +500, both ending at X 500. The 90 degrees are stored as Quarter 1 with
        // AngleRest 0.
        scene::TurnSelection(scene(), 90);
        const scene::SceneObj &a = scene().SceneObjs[0], &b = scene().SceneObjs[1];
        QCOMPARE(a.X, 500);
        QCOMPARE(a.Z, -500);
        QCOMPARE(b.X, 500);
        QCOMPARE(b.Z, 500);
        QCOMPARE(a.Quarter, 1);
        QCOMPARE(a.AngleRest, 0);
        // Rounded so that float error from the rotation cannot fail the compare, and the face
        // vertex at X 100 ends at Z 100.
        QCOMPARE(qRound(a.Faces[0].V[0].z), 100);
        // Outline corner (-100, -50) ends with h -50, and corner (100, 50) ends with v 100.
        QCOMPARE(qRound(a.Views[0].Outline[0].h), -50);
        QCOMPARE(qRound(a.Views[0].Outline[2].v), 100);
        scene().ClearScene();
    }
};

// Runs the tests without a GUI application, and the moc include supplies the meta-object code for
// the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(MaketRulesTest)
#include "maketrules_test.moc"
