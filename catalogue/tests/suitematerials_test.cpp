// Suite and cabinet materials: a suite recolour reaches every part of that suite's cabinets that
// the material concerns and nothing else, glass changes only the glass number, stored defaults
// and a cabinet's chosen colours reach the next cabinet of the suite, replaced handles stand on
// every front with the price following, and the cabinet window changes nothing when cancelled or
// refused, while one properties change in the design window is one undo step.

#include "button.h"
#include "demobasefixture.h"
#include "designcommands.h"
#include "designhistory.h"
#include "fdesign.h"
#include "feditsuites.h"
#include "frontcolors.h"
#include "frontrec.h"
#include "handlerec.h"
#include "maketloader.h"
#include "materialbutton.h"
#include "scene.h"
#include "startup.h"
#include "suitematerials.h"
#include "workspace.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTimer>
#include <QtTest>
#include <optional>
#include <set>

using namespace catalogue;
namespace demo = geometry::demo;

namespace
{

// Collects the index of every object whose mesh the scene reports as changed. Tests attach it just
// before an apply call and detach it right after, so the set holds only that call's rebuilds.
struct Watcher : scene::SceneListener {
    std::set<int> meshes;
    void objectMeshChanged(int i) override { meshes.insert(i); }
};

// A recolour target shared by several tests. Its number field is 0, unlike the palette material
// read by number in nextCabinetTakesTheSuitesNewColours.
constexpr MaterialColor Green{Rgb(20, 160, 40), 0};

// Linear scan over the faces; true as soon as one face has exactly this colour, false for an
// object without faces.
bool hasFaceOf(const scene::SceneObj &o, RgbValue color)
{
    for (const scene::ObjFace &f : o.Faces)
        if (f.Color == color) return true;
    return false;
}

} // namespace

class SuiteMaterialsTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;
    // Kept optional so that each test gets a fresh Scene, built in init after the base opens and
    // destroyed in cleanup before it closes; scene() and obj() are valid only between those two.
    std::optional<scene::Scene> m_fixture;
    scene::Scene &scene() { return *m_fixture; }
    // No bounds check: callers verify load's result before indexing with it.
    scene::SceneObj &obj(int i) { return scene().SceneObjs[size_t(i)]; }

    // Places the catalogue object at x, with the other placement values zero, and returns the head
    // record of the new cabinet; tests treat a negative index as failure. Cabinets go to distinct
    // x values (0, 900, 1600, 2500) so they do not overlap.
    int load(int suite, int offset, float x = 0)
    {
        const scene::BuildResult r = geometry::LoadCatalogueObject(scene(), demo::object(suite, offset),
                                                                   scene::Placement{x, 0, 0, 0, 0});
        return r.index;
    }
    // Serves both as a test (nullptr for any non-front kind) and as an accessor for the FrontRec
    // that the object's SubIndex points to.
    const scene::FrontRec *front(int i)
    {
        const scene::SceneObj &o = obj(i);
        return o.Kind == scene::KindFront ? &scene().Fronts[size_t(o.SubIndex)] : nullptr;
    }
    // Each flag is written as -1 for true and 0 for false. Resetting CurrentSuite makes the next
    // load read the suite row again, so the new flags take effect.
    void setFlags(int suite, bool glassFront, bool glassFrame, bool openFrame)
    {
        // The fillings keep their own material here.
        m_base.exec(QStringLiteral("update suite set GlassFrontAsEntire=?, GlassFrameAsEntire=?, "
                                   "OpenFrameAsEntire=?, FilColorEqFrontColor=0 where Nr=?"),
                    {glassFront ? -1 : 0, glassFrame ? -1 : 0, openFrame ? -1 : 0, suite});
        scene().session().CurrentSuite = -1;
    }
    // Clears every selection, so the snapshots compared later start from a known state; the
    // comparisons use whole records, Selected included.
    void unselectAll()
    {
        for (scene::SceneObj &o : scene().SceneObjs)
            o.Selected = false;
    }

private slots:
    // Order matters: the scene is built on the workspace, which exists only after the base opens.
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        app::setMsgBoxActive(false);
        m_fixture.emplace(m_base.workspace());
    }
    // Reverse of init: the scene goes before the workspace it refers to.
    void cleanup()
    {
        m_fixture.reset();
        m_base.close();
    }

    // Which parts a changed slot recolours, with the suite's flags: (cabinet, kind) pairs that take
    // the new material; the other suite's cabinet never changes.
    void suiteSlotReachesItsParts_data()
    {
        QTest::addColumn<bool>("asEntire");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("expected"); // per cabinet (base, glazed, open): letters of kinds
        // b carcass boards and back panels, p plain fronts, g glazed fronts
        QTest::newRow("one front material for all") << true << int(SlotFronts) << "p|g|";
        QTest::newRow("one carcass for all") << true << int(SlotSolidCarcass) << "b|b|b";
        // Without the flags, each slot belongs to one cabinet type; solid fronts reach only the
        // plain fronts of the base cabinet.
        QTest::newRow("solid fronts only") << false << int(SlotFronts) << "p||";
        QTest::newRow("glazed fronts only") << false << int(SlotGlazedFronts) << "|g|";
        QTest::newRow("solid carcasses only") << false << int(SlotSolidCarcass) << "b||";
        QTest::newRow("glazed carcasses only") << false << int(SlotGlazedCarcass) << "|b|";
        QTest::newRow("open carcasses only") << false << int(SlotOpenCarcass) << "||b";
    }
    void suiteSlotReachesItsParts()
    {
        QFETCH(bool, asEntire);
        QFETCH(int, slot);
        QFETCH(QString, expected);
        setFlags(demo::SuiteProvence, asEntire, asEntire, asEntire);
        // The order of the three cabinets matches the three "|"-separated fields of expected.
        const int heads[] = {load(demo::SuiteProvence, demo::Base800),
                             load(demo::SuiteProvence, demo::WallGlazed600, 900),
                             load(demo::SuiteProvence, demo::WallOpen800, 1600)};
        // A cabinet of the other suite serves as a control: neither its records nor its meshes may
        // change.
        const int other = load(demo::SuiteModern, demo::Base600, 2500);
        for (int h : heads)
            QVERIFY(h >= 0);
        QVERIFY(other >= 0);
        unselectAll();
        // Snapshots are taken by value, after unselecting, so any field changed by the apply call
        // shows up.
        const std::vector<scene::SceneObj> before = scene().SceneObjs;
        const std::vector<scene::FrontRec> frontsBefore = scene().Fronts;
        Watcher watch;
        scene().addListener(&watch);

        SuiteMaterials edit = ReadSuiteMaterials(scene(), demo::SuiteProvence);
        QCOMPARE(int(edit.cabinets.size()), 3);
        // The slot must exist for this flag setting before it is edited. The test sets both the
        // material and changed.
        QVERIFY(edit.materials[size_t(slot)].present);
        edit.materials[size_t(slot)].material = Green;
        edit.materials[size_t(slot)].changed = true;
        ApplySuiteMaterials(scene(), edit);
        scene().removeListener(&watch);

        // Gives three strings, one per head. An empty string means no part of that cabinet may
        // change.
        const QStringList perCabinet = expected.split(QLatin1Char('|'));
        for (int c = 0; c < 3; ++c) {
            // A cabinet's parts run contiguously from its head up to PartsEnd, which is one past
            // its last record.
            for (int i = heads[c]; i < scene().PartsEnd(heads[c]); ++i) {
                const scene::SceneObj &o = obj(i);
                // Kind stays null for parts other than carcass, back or front, so those must equal
                // their snapshot. A front with a filling counts as plain, one without as glazed.
                QChar kind;
                if (o.Kind == scene::KindBody || o.Kind == scene::KindBack) kind = QLatin1Char('b');
                if (const scene::FrontRec *f = front(i))
                    kind = f->HaveFil ? QLatin1Char('p') : QLatin1Char('g');
                const bool wanted = !kind.isNull() && perCabinet[c].contains(kind);
                if (wanted) {
                    QCOMPARE(o.Color, Green.Color);
                    // Faces are checked only for fronts; other kinds pass on the object colour
                    // alone.
                    QVERIFY2(hasFaceOf(o, Green.Color) || o.Kind != scene::KindFront,
                             qPrintable(QString::number(i)));
                    QVERIFY(watch.meshes.count(i));
                } else {
                    // Whole-record equality: any changed field, faces included, fails here.
                    QVERIFY2(o == before[size_t(i)],
                             qPrintable(QStringLiteral("record %1 kind %2 changed").arg(i).arg(o.Kind)));
                }
            }
        }
        for (int i = other; i < scene().PartsEnd(other); ++i) {
            QVERIFY(obj(i) == before[size_t(i)]);
            QVERIFY(!watch.meshes.count(i));
        }
        // Carcass and front classes leave the fillings alone.
        QVERIFY(scene().Fronts == frontsBefore);
    }

    // The glass number lives in the FrontRec, so objects stay equal to their snapshot and no mesh
    // is rebuilt, yet every front without a filling carries 12.
    void glassChangesTheNumberOnly()
    {
        const int glazed = load(demo::SuiteProvence, demo::WallGlazed600);
        QVERIFY(glazed >= 0);
        const std::vector<scene::SceneObj> before = scene().SceneObjs;
        Watcher watch;
        scene().addListener(&watch);
        SuiteMaterials edit = ReadSuiteMaterials(scene(), demo::SuiteProvence);
        QVERIFY(edit.materials[SlotGlass].present);
        edit.materials[SlotGlass].material = {Rgb(200, 220, 240), 12};
        edit.materials[SlotGlass].changed = true;
        ApplySuiteMaterials(scene(), edit);
        scene().removeListener(&watch);
        QVERIFY(watch.meshes.empty());
        int glassFronts = 0;
        for (int i = glazed; i < scene().PartsEnd(glazed); ++i) {
            QVERIFY(obj(i) == before[size_t(i)]);
            // HaveFil false marks a glazed front, the only kind expected to carry the glass
            // number.
            if (const scene::FrontRec *f = front(i); f && !f->HaveFil) {
                QCOMPARE(f->FilColorNr, 12);
                ++glassFronts;
            }
        }
        QVERIFY(glassFronts > 0);
    }

    // Choosing a glass gives its number to glass inserts only: lattice, bars and louvres keep their
    // insert material, and a plain front its filling.
    void glassReachesGlassInsertsOnly_data()
    {
        QTest::addColumn<int>("insertKind"); // -1: a plain front
        QTest::addColumn<bool>("takesGlass");
        // Of the insert kinds, only 1 takes the glass.
        QTest::newRow("glass") << 1 << true;
        QTest::newRow("lattice") << 2 << false;
        QTest::newRow("bars") << 3 << false;
        QTest::newRow("louvres") << 4 << false;
        QTest::newRow("plain front") << -1 << false;
    }
    void glassReachesGlassInsertsOnly()
    {
        QFETCH(int, insertKind);
        QFETCH(bool, takesGlass);
        const int head = load(demo::SuiteProvence, demo::WallGlazed600);
        QVERIFY(head >= 0);
        int record = -1;
        for (int i = head; i < scene().PartsEnd(head) && record < 0; ++i)
            if (front(i)) record = i;
        QVERIFY(record > 0);
        scene::FrontRec &f = scene().Fronts[size_t(obj(record).SubIndex)];
        // A negative kind gives a plain front with InsertKind 0. FilColorNr 5 is a marker distinct
        // from the glass number 12, so the result shows whether the glass reached the front.
        f.HaveFil = insertKind < 0;
        f.InsertKind = std::uint8_t(std::max(insertKind, 0));
        f.FilColorNr = 5;
        const MaterialColor glass{Rgb(200, 220, 240), 12};
        // The recolour is aimed at this one front record.
        RecolorParts(scene(), RecolorGlass, glass, record, 0);
        QCOMPARE(front(record)->FilColorNr, takesGlass ? 12 : 5);

        // The suite window's glass slot goes the same way.
        f.FilColorNr = 5;
        SuiteMaterials edit = ReadSuiteMaterials(scene(), demo::SuiteProvence);
        edit.materials[SlotGlass].material = glass;
        edit.materials[SlotGlass].changed = true;
        // present is set by the test itself instead of being taken from ReadSuiteMaterials.
        edit.materials[SlotGlass].present = true;
        ApplySuiteMaterials(scene(), edit);
        QCOMPARE(front(record)->FilColorNr, takesGlass ? 12 : 5);
    }

    // The facade-colours dialog (and an order's stored facade colours, which go the same way)
    // repaints a front by the colour class of its faces: the facade material the frame, the insert
    // material the filling, although both demo suites give them one colour.
    void frontColoursRepaintByColourClass_data()
    {
        QTest::addColumn<int>("suite");
        QTest::addColumn<bool>("facade");
        QTest::addColumn<bool>("insert");
        // Gives six rows: facade only, insert only and both, for each demo suite.
        for (const int suite : {int(demo::SuiteProvence), int(demo::SuiteModern)}) {
            const QByteArray name = suite == demo::SuiteProvence ? "Прованс" : "Модерн";
            QTest::newRow(name + ", facade") << suite << true << false;
            QTest::newRow(name + ", insert") << suite << false << true;
            QTest::newRow(name + ", both") << suite << true << true;
        }
    }
    void frontColoursRepaintByColourClass()
    {
        QFETCH(int, suite);
        QFETCH(bool, facade);
        QFETCH(bool, insert);
        const int head = load(suite, demo::Base600);
        QVERIFY(head >= 0);
        FrontColorsDrawing drawing = CollectFrontColors(scene(), head, QSize(200, 200));
        QVERIFY(!drawing.fronts.empty());
        FrontColorEntry e = drawing.fronts.front();
        QVERIFY(e.hasInsert);
        // Both colours are equal here, so frame and filling faces can be told apart only by the
        // class in each face's W, which the loop below reads.
        QCOMPARE(e.front.Color, e.insert.Color); // the case that went wrong
        const scene::SceneObj before = obj(e.record);
        // Pure colours: a repainted face keeps only the chosen component whatever its shade.
        const MaterialColor red{Rgb(200, 0, 0), 0}, blue{Rgb(0, 0, 200), 0};
        // The two changed flags pick which half is applied; the other half must keep its earlier
        // colour even though red and blue are set on both.
        e.frontChanged = facade;
        e.front = red;
        e.insertChanged = insert;
        e.insert = blue;
        Watcher watch;
        scene().addListener(&watch);
        ApplyFrontColors(scene(), {e});
        scene().removeListener(&watch);
        QVERIFY(watch.meshes.count(e.record));

        const scene::SceneObj &o = obj(e.record);
        QCOMPARE(o.Color, facade ? red.Color : before.Color);
        // Comparing the filling with the object's earlier colour is valid because the two colours
        // were equal before.
        QCOMPARE(front(e.record)->FilColor, insert ? blue.Color : before.Color);
        QCOMPARE(o.Faces.size(), before.Faces.size());
        // True when c is nonzero and has no bits outside the byte at shift. Red lives in the low
        // byte and blue at bits 16 to 23, so a shaded red 0x64 still passes with shift 0, while
        // any green fails.
        auto only = [](RgbValue c, int shift) { return c > 0 && (c & ~(0xFF << shift)) == 0; };
        int frame = 0, filling = 0;
        for (size_t k = 0; k < o.Faces.size(); ++k) {
            const scene::ObjFace &face = o.Faces[k];
            // The class comes from the face's first W entry, or 0 when W is empty. Negative
            // classes are skipped, 1 is frame, and any other class counts as filling.
            const int cls = face.W.empty() ? 0 : int(face.W.front());
            if (cls < 0) continue;
            const bool isFrame = cls == 1;
            (isFrame ? frame : filling) += 1;
            const bool changed = isFrame ? facade : insert;
            if (!changed)
                QCOMPARE(face.Color, before.Faces[k].Color);
            else
                QVERIFY2(
                    only(face.Color, isFrame ? 0 : 16),
                    qPrintable(
                        QStringLiteral("face %1 of class %2: %3").arg(k).arg(cls).arg(face.Color, 0, 16)));
        }
        // Both classes must occur, so that the row does not pass without checking anything.
        QVERIFY(frame > 0 && filling > 0);
    }

    // The handle lists of both windows offer the catalogue's door handles.
    void handleListsOfferTheDoorHandles()
    {
        std::set<int> handles;
        // The handle list comes from the database and must hold exactly the bar and the knob.
        for (const HandleChoice &h : HandleObjects(m_base.database()))
            handles.insert(h.nr);
        QCOMPARE(handles, (std::set<int>{demo::HandleBar, demo::HandleKnob}));

        const int head = load(demo::SuiteProvence, demo::Base800);
        // The second cabinet is placed at x 900 but not inspected; big takes the Object of the
        // last handle among the head cabinet's parts.
        load(demo::SuiteProvence, demo::Drawers600, 900);
        int big = 0;
        for (int i = head; i < scene().PartsEnd(head); ++i)
            if (obj(i).Kind == scene::KindHandle) big = obj(i).Object;
        QVERIFY(big > 0);
        fEditCupboard cabinet(scene());
        cabinet.SetEdit(head);
        fEditSuites suite(scene());
        QVERIFY(suite.ShowIt());
        // The cabinet's big-handle list and the suite's big and little lists must each be enabled
        // and offer exactly the two handles.
        for (QComboBox *list : {cabinet.cbDHBig, suite.cbDHBig, suite.cbDHLittle}) {
            QVERIFY(list->isEnabled());
            QCOMPARE(list->count(), 2);
            QVERIFY(list->findData(demo::HandleBar) >= 0 && list->findData(demo::HandleKnob) >= 0);
        }
        // The cabinet window preselects the handle that the cabinet already has.
        QCOMPARE(cabinet.cbDHBig->currentData().toInt(), big);
    }

    // The suite dialog's defaults and the cabinet dialog's colours reach the next cabinet.
    void nextCabinetTakesTheSuitesNewColours()
    {
        const int first = load(demo::SuiteProvence, demo::Base800);
        QVERIFY(first >= 0);
        SuiteMaterials edit = ReadSuiteMaterials(scene(), demo::SuiteProvence);
        // The front's default is stored only for a material of a palette.
        const std::optional<MaterialRec> gloss = FindMaterial(m_base.database(), 10);
        QVERIFY(gloss);
        const MaterialColor front{gloss->Color, gloss->Nr};
        const MaterialColor carcass{Rgb(90, 60, 30), 0};
        edit.materials[SlotFronts].material = front;
        edit.materials[SlotFronts].changed = true;
        edit.materials[SlotSolidCarcass].material = carcass;
        edit.materials[SlotSolidCarcass].changed = true;
        // Storing writes the carcass colour into the suite row's FrameColor, which the query below
        // reads back.
        QVERIFY(StoreSuiteDefaults(scene(), edit));
        QCOMPARE(
            m_base.scalar(QStringLiteral("select FrameColor from suite where Nr=?"), {demo::SuiteProvence})
                .toInt(),
            carcass.Color);
        // A fresh program start reads the suite anew.
        scene().session().CurrentSuite = -1;
        const int next = load(demo::SuiteProvence, demo::Base600, 900);
        QVERIFY(next >= 0);
        int fronts = 0, bodies = 0;
        for (int i = next; i < scene().PartsEnd(next); ++i) {
            if (const scene::FrontRec *f = this->front(i); f && f->HaveFil) {
                QCOMPARE(obj(i).Color, front.Color);
                QCOMPARE(obj(i).ColorNr, front.ColorNr);
                ++fronts;
            }
            if (obj(i).Kind == scene::KindBody && obj(i).ColorAs == 0) {
                QCOMPARE(obj(i).Color, carcass.Color);
                ++bodies;
            }
        }
        // At least one filled front and one body must have been checked, or the loop proves
        // nothing.
        QVERIFY(fronts > 0 && bodies > 0);

        // The cabinet dialog's front colour goes to the next cabinet without being stored.
        CabinetMaterials cab = ReadCabinetMaterials(scene(), next);
        const MaterialColor blue{Rgb(30, 40, 200), 0};
        cab.materials[SlotFront].material = blue;
        cab.materials[SlotFront].changed = true;
        // No StoreSuiteDefaults call and no CurrentSuite reset come before the next load.
        QVERIFY(ApplyCabinetMaterials(scene(), cab).ok);
        const int third = load(demo::SuiteProvence, demo::Base400, 1600);
        for (int i = third; i < scene().PartsEnd(third); ++i)
            if (const scene::FrontRec *f = this->front(i); f && f->HaveFil)
                QCOMPARE(obj(i).Color, blue.Color);
    }

    void defaultsOfAnUnknownSuiteAreRefused()
    {
        // A default-constructed edit for suite 77, which the demo base lacks; the call has to fail
        // and report it through the optional error pointer.
        SuiteMaterials edit;
        edit.suite = 77;
        QString error;
        QVERIFY(!StoreSuiteDefaults(scene(), edit, &error));
        QCOMPARE(error, QStringLiteral("Сведения о гарнитуре # 77 не найдены"));
    }

    void replacedHandlesStandOnEveryFront()
    {
        const int head = load(demo::SuiteProvence, demo::Base800);
        QVERIFY(head >= 0);
        // Each handle is paired with its front before the replacement, so afterwards the same
        // record can be checked to stand on the same front.
        std::vector<std::pair<int, int>> handles; // handle record, its front
        for (int i = head; i < scene().PartsEnd(head); ++i)
            if (obj(i).Kind == scene::KindHandle)
                handles.emplace_back(i, scene().Handles[size_t(obj(i).SubIndex)].Front);
        QVERIFY(handles.size() >= 2);
        const int oldObject = obj(handles.front().first).Object;
        // The other model is picked, so the replacement is a real change.
        const int newObject = oldObject == demo::HandleBar ? demo::HandleKnob : demo::HandleBar;
        const float price = obj(head).Price;
        // Cleared so that only messages from ReplaceHandles are counted.
        m_base.messages.clear();

        const HandleReplacement r = ReplaceHandles(scene(), head, newObject, HandleBig);
        QCOMPARE(r.replaced, int(handles.size()));
        for (const auto &[h, f] : handles) {
            const scene::SceneObj &o = obj(h);
            QCOMPARE(o.Object, newObject);
            QCOMPARE(scene().Handles[size_t(o.SubIndex)].Front, f);
            // The handle stands within its front's width.
            const scene::SceneObj &fr = obj(f);
            // The handle's X must lie within one front width of the front's X.
            QVERIFY(std::abs(o.X - fr.X) <= fr.Width);
        }
        // The head's price moves by the difference of the sums: price 1000, old sum 200 and new
        // sum 260 give 1060.
        QCOMPARE(obj(head).Price, price + r.newSum - r.oldSum);
        // A message appears exactly when the sums differ.
        QCOMPARE(m_base.messages.isEmpty(), r.newSum == r.oldSum);
        if (!m_base.messages.isEmpty())
            QCOMPARE(m_base.messages.front().title, QStringLiteral("Замена ручек"));

        // The same model again: nothing to report.
        m_base.messages.clear();
        ReplaceHandles(scene(), head, newObject, HandleBig);
        QVERIFY(m_base.messages.isEmpty());
    }

    // ---- the cabinet window

    void cabinetWindowChangesNothing_data()
    {
        QTest::addColumn<bool>("refusedSize");
        QTest::newRow("cancel") << false;
        QTest::newRow("refused size") << true;
    }
    void cabinetWindowChangesNothing()
    {
        QFETCH(bool, refusedSize);
        const int head = load(demo::SuiteProvence, demo::Base800);
        QVERIFY(head >= 0);
        unselectAll();
        const std::vector<scene::SceneObj> before = scene().SceneObjs;
        const std::vector<scene::FrontRec> fronts = scene().Fronts;
        const std::vector<scene::HandleRec> handles = scene().Handles;
        fEditCupboard dlg(scene());
        dlg.SetEdit(head);
        // Sizes appear divided by ten, as the dY check in cabinetWindowShowsTheCabinet also shows.
        QCOMPARE(dlg.dX->value(), 80.0);
        // A pending colour change is made first, so that closing without applying must also drop
        // it.
        emit dlg.fbColor[SlotFront]->materialChanged(Green);
        m_base.messages.clear();
        if (refusedSize) {
            // A width of 15 is refused: Accept returns false and shows exactly one non-empty
            // message.
            dlg.dX->setValue(15);
            QVERIFY(!dlg.Accept());
            QCOMPARE(m_base.messages.size(), 1);
            QVERIFY(!m_base.messages.front().text.isEmpty());
        } else {
            emit dlg.cCancel->clicked();
        }
        // All three record arrays must be untouched, handles included.
        QVERIFY(scene().SceneObjs == before);
        QVERIFY(scene().Fronts == fronts);
        QVERIFY(scene().Handles == handles);
    }

    void cabinetWindowShowsTheCabinet()
    {
        // The glazed cabinet is used so that the glass slot and its numbered material appear.
        const int head = load(demo::SuiteProvence, demo::WallGlazed600);
        fEditCupboard dlg(scene());
        dlg.SetEdit(head);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Редактирование параметров шкафа"));
        QCOMPARE(dlg.lSlot[SlotGlassOne]->text(), QStringLiteral("Стекло"));
        QVERIFY(dlg.fbColor[SlotGlassOne]->material().ColorNr > 0);
        QVERIFY(dlg.cbDHBig->isEnabled());
        QCOMPARE(dlg.dY->value(), obj(head).Height / 10.0);
    }

    void suiteWindowListsTheScenesSuites()
    {
        load(demo::SuiteModern, demo::Base600);
        load(demo::SuiteProvence, demo::WallOpen800, 900);
        fEditSuites dlg(scene());
        QVERIFY(dlg.ShowIt());
        QCOMPARE(dlg.cbSuites->count(), 2);
        // Modern is listed first and the edit starts on it.
        QCOMPARE(dlg.cbSuites->itemData(0).toInt(), demo::SuiteModern);
        QCOMPARE(dlg.edit().suite, demo::SuiteModern);
        // Every flag of the demo suites holds: one carcass and one front row.
        QCOMPARE(dlg.lSlot[SlotSolidCarcass]->text(), QStringLiteral("Корпуса"));
        QCOMPARE(dlg.lSlot[SlotFronts]->text(), QStringLiteral("Фасады"));
        // With all flags set there is one front row, so the glazed-fronts button stays hidden. The
        // default button appears only once a slot changes.
        QVERIFY(dlg.fbColor[SlotGlazedFronts]->isHidden());
        QVERIFY(dlg.fbDefaSuiteColor->isHidden());
        emit dlg.fbColor[SlotFronts]->materialChanged(Green);
        QVERIFY(!dlg.fbDefaSuiteColor->isHidden());
    }

    // One change through the design window's properties command is one undo step.
    void propertiesChangeIsOneUndoStep()
    {
        const int head = load(demo::SuiteProvence, demo::Base800);
        QVERIFY(head >= 0);
        unselectAll();
        obj(head).Selected = true;
        scene::DesignServices services;
        // Opens a real cabinet window modally. The zero-delay timer fires once exec's event loop
        // runs, makes one change and clicks OK, so exec returns without user input.
        services.cabinetProperties = [](scene::fDesign *w, int nObj) {
            fEditCupboard dlg(w->scene(), w);
            dlg.SetEdit(nObj);
            QTimer::singleShot(0, &dlg, [&dlg] {
                emit dlg.fbColor[SlotFront]->materialChanged(Green);
                emit dlg.cOK->clicked();
            });
            dlg.exec();
            return true;
        };
        {
            // The inner scope destroys the design window before cleanup resets the scene.
            scene::fDesign w(scene(), services);
            const std::vector<scene::SceneObj> before = scene().SceneObjs;
            const std::vector<scene::FrontRec> fronts = scene().Fronts;
            scene::DesignHistory &history = w.controller().history();
            const int steps = history.stack().count();
            w.controller().cmdProperties();
            // The properties command must add exactly one history step.
            QCOMPARE(history.stack().count(), steps + 1);
            bool recoloured = false;
            for (int i = head; i < scene().PartsEnd(head); ++i)
                if (const scene::FrontRec *f = front(i); f && f->HaveFil)
                    recoloured = obj(i).Color == Green.Color;
            QVERIFY(recoloured);
            // A single undo must restore every object and every front.
            history.undo();
            for (size_t i = 0; i < before.size(); ++i)
                QVERIFY2(scene().SceneObjs[i] == before[i], qPrintable(QString::number(i)));
            QVERIFY(scene().Fronts == fronts);
        }
    }
};

QTEST_MAIN(SuiteMaterialsTest)
#include "suitematerials_test.moc"
