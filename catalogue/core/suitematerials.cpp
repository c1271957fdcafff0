/*
 * Reads the materials and handles of a catalogue suite or of one cabinet into slot records, lets
 * the dialogs show and change them, and writes the changes back. Read*Materials walk a cabinet's
 * records from its head to partsEnd and fill MaterialSlot entries; look and palettes decide how
 * each slot is shown and which palettes it offers; Apply* recolour records through RecolorRecords
 * and swap handles through ReplaceHandles. The suite's flags come from readFlags, which also
 * reloads the session's SuiteParams. StoreSuiteDefaults writes the chosen materials to the suite
 * row as the colours of later cabinets.
 */
#include "suitematerials.h"

#include "changesize.h"
#include "codes.h"
#include "database.h"
#include "dhands.h"
#include "frontrec.h"
#include "handlerec.h"
#include "maketloader.h"
#include "objsketch.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <algorithm>
#include <cmath>

namespace catalogue
{

namespace
{

// Null when the record is not a front or its SubIndex falls outside scene.Fronts, so callers can
// use the result as both a type test and an access.
const scene::FrontRec *frontOf(const scene::Scene &scene, const scene::SceneObj &o)
{
    if (o.Kind != scene::KindFront || o.SubIndex < 0 || o.SubIndex >= int(scene.Fronts.size()))
        return nullptr;
    return &scene.Fronts[size_t(o.SubIndex)];
}

// Same test as frontOf, for handle records and scene.Handles.
const scene::HandleRec *handleOf(const scene::Scene &scene, const scene::SceneObj &o)
{
    if (o.Kind != scene::KindHandle || o.SubIndex < 0 || o.SubIndex >= int(scene.Handles.size()))
        return nullptr;
    return &scene.Handles[size_t(o.SubIndex)];
}

// One past a cabinet's last record: a head spans its parts up to PartsEnd, and any other record
// stands alone.
int partsEnd(const scene::Scene &scene, int head)
{
    return scene.SceneObjs[size_t(head)].IsHead ? scene.PartsEnd(head) : head + 1;
}

// The shade a face was painted with against its base colour (1 when it cannot be told).
double shadeOf(scene::RgbLong face, scene::RgbLong base)
{
    // Sums the three 8-bit components. Example: face 0x646464 sums to 300 and base 0xC8C8C8 to
    // 600, so the shade is 0.5.
    auto sum = [](scene::RgbLong c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    const int b = sum(base);
    // A negative colour or a black base gives no ratio, so the face takes the new colour unshaded.
    if (face < 0 || base < 0 || b == 0) return 1;
    return double(sum(face)) / b;
}

scene::RgbLong shaded(scene::RgbLong rgb, double shade)
{
    auto comp = [&](int shift) {
        const int c = (rgb >> shift) & 0xFF;
        return std::clamp(int(std::lround(c * shade)), 0, 255) << shift;
    };
    return comp(0) | comp(8) | comp(16);
}

// The glass of a glazed front is known by its number; its colour comes from palcolor.
MaterialColor glassMaterial(db::Database &db, std::int32_t nr)
{
    // Without a positive number or a material found for it, the colour is -1 and the number is
    // kept.
    if (nr > 0)
        if (const std::optional<MaterialRec> m = FindMaterial(db, nr)) return {m->Color, nr};
    return {-1, nr};
}

// The class is the face's first W value rounded; a face with no W counts as class 0.
int faceClass(const scene::ObjFace &f)
{
    return f.W.empty() ? 0 : int(std::lround(f.W.front()));
}

// A front's faces keep their colour class in W: 1 the frame, 0 and 2 the filling, -1 glass.
void repaintFront(scene::SceneObj &o, int cls, scene::RgbLong oldBase, scene::RgbLong color)
{
    // Each face keeps its shade relative to the old base, so relief and bevels survive the new
    // colour; faces coloured -1 stay -1.
    for (scene::ObjFace &f : o.Faces) {
        const int fc = faceClass(f);
        // Glass faces and transparent faces are never repainted here.
        if (fc < 0 || f.Transparency > 0) continue;
        // RecolorFront touches only the frame faces (class 1) and RecolorInsert only the rest; any
        // other class repaints every opaque face.
        if (cls == RecolorFront && fc != 1) continue;
        if (cls == RecolorInsert && fc == 1) continue;
        f.Color = f.Color < 0 ? -1 : shaded(color, shadeOf(f.Color, oldBase));
    }
}

SuiteFlags readFlags(scene::Scene &scene, int suite)
{
    // Side effect: the session's SuiteParams are replaced by this suite's.
    app::LoadSuiteParams(scene.workspace().database(), scene.session(), short(suite));
    const app::SuiteParamsRec &p = scene.session().SuiteParams;
    SuiteFlags f;
    f.GlassFrontAsEntire = p.GlassFrontAsEntire;
    f.GlassFrameAsEntire = p.GlassFrameAsEntire;
    f.OpenFrameAsEntire = p.OpenFrameAsEntire;
    f.OpenFrameAsGlass = p.OpenFrameAsGlass;
    f.FilColorEqFrontColor = p.FilColorEqFrontColor;
    // This flag is not in SuiteParamsRec, so it is read from the first suite row by rowid; a
    // missing row or Null reads as false.
    const QVariant v = scene.workspace().database().scalar(
        QStringLiteral("select FrameColorEqFrontColor from suite where Nr=? order by rowid limit 1"),
        {suite});
    f.FrameColorEqFrontColor = app::NzL(v) != 0;
    return f;
}

// Deleted parts are skipped. A front with filling marks the cabinet plain and one without marks it
// glazed, so a cabinet can be both.
CabinetClass classify(const scene::Scene &scene, int head)
{
    CabinetClass c;
    c.head = head;
    const int end = partsEnd(scene, head);
    for (int i = head; i < end; ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted) continue;
        if (o.Kind == scene::KindBody) c.carcass = true;
        if (const scene::FrontRec *f = frontOf(scene, o)) (f->HaveFil ? c.plain : c.glazed) = true;
    }
    return c;
}

// Every record of the cabinet is listed, deleted ones included; RecolorRecords skips those itself.
void addCabinet(const scene::Scene &scene, int head, std::vector<int> &records)
{
    const int end = partsEnd(scene, head);
    for (int i = head; i < end; ++i)
        records.push_back(i);
}

// The part letter SuitePalettes filters on; glazed fronts share the letter of fronts, and
// carcasses and handles fall to the default.
QString sqlPart(int slotClass)
{
    switch (slotClass) {
    case RecolorFront:
    case RecolorGlazedFront:
        return QStringLiteral("f");
    case RecolorInsert:
        return QStringLiteral("e");
    case RecolorGlass:
        return QStringLiteral("g");
    default:
        return QStringLiteral("m");
    }
}

// Indexed by suite slot: the recolour class each slot applies. The three carcass slots all use
// RecolorCarcass and differ only in which cabinets they are given.
constexpr int SuiteSlotClass[SuiteSlotCount] = {RecolorCarcass, RecolorFront,       RecolorInsert,
                                                RecolorGlass,   RecolorGlazedFront, RecolorCarcass,
                                                RecolorCarcass};
// The same per-slot classes for the cabinet dialog's five slots.
constexpr int CabinetSlotClass[CabinetSlotCount] = {RecolorCarcass, RecolorFront, RecolorInsert, RecolorGlass,
                                                    RecolorGlazedFront};

const QString SameAsSolid = QStringLiteral("Те же, что и у сплошных");

// Only heads with DynamicArts recompose their article, after colours or handles changed.
void recomputeArts(scene::Scene &scene, const std::vector<int> &heads)
{
    for (const int h : heads)
        if (scene.SceneObjs[size_t(h)].DynamicArts) geometry::ComposeArt(scene, h);
}

} // namespace

// ====================================================================== recolouring

int RecolorRecords(scene::Scene &scene, int cls, const MaterialColor &m, const std::vector<int> &records,
                   int frontAsEntire)
{
    // Counts the records actually changed; out-of-range, deleted and faceless records are skipped.
    int changed = 0;
    for (const int i : records) {
        if (i < 0 || i >= scene.SceneCount()) continue;
        scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted || o.Faces.empty()) continue;
        bool repaint = false;
        switch (o.Kind) {
        case scene::KindFront: {
            scene::FrontRec *f = o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size())
                                     ? &scene.Fronts[size_t(o.SubIndex)]
                                     : nullptr;
            // A glass insert is a front with InsertKind 1 and no filling; other unfilled fronts
            // keep their insert material for RecolorInsert.
            const bool glassInsert = f && f->InsertKind == 1 && !f->HaveFil;
            const bool plain = f && f->HaveFil;
            if (cls == RecolorFront || cls == RecolorGlazedFront) {
                // With frontAsEntire -1 both front classes repaint every front. Otherwise
                // RecolorGlazedFront reaches only unfilled fronts with a front record, and
                // RecolorFront only filled ones.
                if (frontAsEntire != -1) {
                    if (cls == RecolorGlazedFront && (!f || f->HaveFil)) break;
                    if (cls == RecolorFront && !plain) break;
                }
                const scene::RgbLong old = o.Color;
                o.Color = m.Color;
                o.ColorNr = m.ColorNr;
                repaintFront(o, RecolorFront, old, m.Color);
                repaint = true;
            } else if (cls == RecolorInsert) {
                // A front without its record or with a glass insert keeps its filling colour.
                if (!f || glassInsert) break;
                const scene::RgbLong old = f->FilColor;
                f->FilColor = m.Color;
                f->FilColorNr = m.ColorNr;
                repaintFront(o, RecolorInsert, old, m.Color);
                repaint = true;
            } else if (cls == RecolorGlass) {
                // Lattice, bars and louvres keep their insert material there.
                if (!glassInsert) break;
                // The glass changes only the front's material number, not its faces, so no mesh
                // notification is sent; the change still counts and marks the order changed.
                if (f->FilColorNr != m.ColorNr) {
                    f->FilColorNr = m.ColorNr;
                    ++changed;
                    scene.OrderChanged = true;
                }
            }
            break;
        }
        case scene::KindBody:
        case scene::KindBack: {
            // RecolorCarcass paints every body and back; another class paints only those whose
            // ColorAs equals it. Example: a back with ColorAs equal to RecolorFront follows the
            // fronts.
            if (cls != RecolorCarcass && int(o.ColorAs) != cls) break;
            if (o.Color < 0) break; // a glass board keeps its glass
            const scene::RgbLong old = o.Color;
            o.Color = m.Color;
            o.ColorNr = m.ColorNr;
            // Same shade-preserving repaint as repaintFront; negative and transparent faces are
            // left as they are.
            for (scene::ObjFace &face : o.Faces)
                if (face.Color >= 0 && face.Transparency == 0)
                    face.Color = shaded(m.Color, shadeOf(face.Color, old));
            repaint = true;
            break;
        }
        case scene::KindHandle:
            // Handles take only RecolorHandle; the handle slots themselves go through
            // ReplaceHandles.
            if (cls != RecolorHandle) break;
            o.Color = m.Color;
            o.ColorNr = m.ColorNr;
            repaint = true;
            break;
        default:
            break;
        }
        // Only repainted records get a mesh notification; the glass branch counted its change
        // above.
        if (repaint) {
            scene.NotifyMeshChanged(i);
            scene.OrderChanged = true;
            ++changed;
        }
    }
    return changed;
}

int RecolorParts(scene::Scene &scene, int cls, const MaterialColor &material, int record, int frontAsEntire)
{
    // A record of 0 or more recolours just that record; a negative one recolours every selected
    // record.
    std::vector<int> records;
    if (record >= 0) {
        records.push_back(record);
    } else {
        for (int i = 0; i < scene.SceneCount(); ++i)
            if (scene.SceneObjs[size_t(i)].Selected) records.push_back(i);
    }
    return RecolorRecords(scene, cls, material, records, frontAsEntire);
}

// ====================================================================== handles

HandleReplacement ReplaceHandles(scene::Scene &scene, int head, int handleObject, int sizeClass, bool quiet)
{
    HandleReplacement r;
    // An out-of-range head returns an empty result: nothing replaced, both sums 0.
    if (head < 0 || head >= scene.SceneCount()) return r;
    const int end = partsEnd(scene, head);
    for (int i = head; i < end; ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted) continue;
        const scene::HandleRec *h = handleOf(scene, o);
        if (!h) continue;
        // HandleType below 2 is a big handle; only handles of the requested size are replaced.
        const bool big = h->HandleType < 2;
        if (big != (sizeClass == HandleBig)) continue;
        // The front record is read before MakeDHand, so nothing from h is needed once the new
        // handle is built.
        const int frontRecord = h->Front;
        // The new handle keeps the old one's type, position, offsets, front, orientation and pen
        // colour; only the object changes.
        geometry::MakeDHandArgs a;
        a.ObjectNr = handleObject;
        a.HandleType = h->HandleType;
        a.PosX = h->PosX;
        a.OffsetX = h->OffsetX;
        a.PosY = h->PosY;
        a.OffsetY = h->OffsetY;
        a.Front = h->Front;
        a.PenColor = o.DrawColor;
        a.Vertical = h->Vertical;
        a.RawPosX = h->RawPosX;
        r.oldSum += o.Price;
        const int made = geometry::MakeDHand(scene, a);
        // A handle that cannot be built is skipped and is not counted as replaced.
        if (made < 0) continue;
        r.newSum += scene.SceneObjs[size_t(made)].Price;
        ++r.replaced;
        scene.NotifyMeshChanged(made);
        scene.NotifyMoved(made);
        if (frontRecord >= 0) scene.NotifyMeshChanged(frontRecord);
    }
    // The whole cabinet ends up selected; ApplySuiteMaterials saves and restores selection around
    // this.
    for (int i = head; i < end; ++i)
        scene.SceneObjs[size_t(i)].Selected = true;
    if (r.replaced > 0) scene.OrderChanged = true;
    const float diff = r.newSum - r.oldSum;
    // Differences under half a cent are ignored. Example: two handles at 150 replaced by two at
    // 180 give diff 60, the head's Price rises by 60 and the text says "увеличена на 60.00".
    if (std::fabs(diff) >= 0.005f) {
        scene::SceneObj &h = scene.SceneObjs[size_t(head)];
        h.Price += diff;
        r.message = QStringLiteral("У объекта ") +
                    (h.GroupName.isEmpty() ? QString() : h.GroupName + QStringLiteral(" / ")) + h.TypeName +
                    QStringLiteral(" / ") + h.Name + QLatin1Char('\n') +
                    QStringLiteral("произведена замена ") + QString::number(r.replaced) +
                    QStringLiteral(" ручек.") + QLatin1Char('\n') + QStringLiteral("Цена объекта ") +
                    (diff > 0 ? QStringLiteral("увеличена") : QStringLiteral("уменьшена")) +
                    QStringLiteral(" на ") + QString::number(double(std::fabs(diff)), 'f', 2) +
                    QStringLiteral(" у.е.");
        // With quiet set the box is not shown, but the message is still returned in the result.
        if (!quiet)
            app::ShowMsg(r.message, app::IconInformation, app::ButtonsOk, QStringLiteral("Замена ручек"));
    }
    return r;
}

std::vector<HandleChoice> HandleObjects(db::Database &db)
{
    std::vector<HandleChoice> list;
    // Handles are the objects whose Type equals KindHandle, sorted by name; Null columns read as 0
    // and an empty text.
    std::unique_ptr<db::Recordset> r = db.query(
        QStringLiteral("select Nr, Name from object where Type=? order by Name"), {int(scene::KindHandle)});
    for (; !r->eof(); r->moveNext())
        list.push_back({int(app::NzL(r->value(0))), app::NzS(r->value(1))});
    return list;
}

std::vector<SuiteChoice> ScenesSuites(const scene::Scene &scene)
{
    // One entry per suite, in scene order, named by the GroupName of its first catalogue head that
    // is not deleted.
    std::vector<SuiteChoice> list;
    for (const scene::SceneObj &o : scene.SceneObjs) {
        if (o.Source != scene::SourceCatalogue || !o.IsHead || o.Deleted) continue;
        if (std::any_of(list.begin(), list.end(), [&](const SuiteChoice &c) { return c.suite == o.Suite; }))
            continue;
        list.push_back({o.Suite, o.GroupName});
    }
    return list;
}

// ====================================================================== a suite

SuiteMaterials ReadSuiteMaterials(scene::Scene &scene, int suite)
{
    SuiteMaterials s;
    s.suite = suite;
    s.flags = readFlags(scene, suite);
    const SuiteFlags &fl = s.flags;
    // Only the first glazed cabinet of the suite sets the glass slot.
    bool glassSeen = false;
    // Every catalogue head of the suite that is not deleted is one cabinet. Within a cabinet the
    // last part of each kind gives that cabinet's colour.
    for (int head = 0; head < scene.SceneCount(); ++head) {
        const scene::SceneObj &ho = scene.SceneObjs[size_t(head)];
        if (!ho.IsHead || ho.Deleted || ho.Source != scene::SourceCatalogue || ho.Suite != suite) continue;
        CabinetClass c;
        c.head = head;
        MaterialColor carcass, front, insert, glazed;
        std::int32_t glass = 0;
        const int end = partsEnd(scene, head);
        for (int i = head; i < end; ++i) {
            const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
            if (o.Deleted) continue;
            if (o.Kind == scene::KindBody) {
                c.carcass = true;
                carcass = {o.Color, o.ColorNr};
            } else if (const scene::FrontRec *f = frontOf(scene, o)) {
                if (f->HaveFil) {
                    c.plain = true;
                    front = {o.Color, o.ColorNr};
                    insert = {f->FilColor, f->FilColorNr};
                } else {
                    c.glazed = true;
                    glazed = {o.Color, o.ColorNr};
                    glass = f->FilColorNr;
                }
            } else if (const scene::HandleRec *h = handleOf(scene, o)) {
                if (h->HandleType > 1) {
                    // The first handle object of each size found in the suite stands for the whole
                    // suite.
                    if (!s.hasSmallHandles) s.smallHandle = o.Object;
                    s.hasSmallHandles = true;
                } else {
                    if (!s.hasBigHandles) s.bigHandle = o.Object;
                    s.hasBigHandles = true;
                }
            }
        }
        s.cabinets.push_back(c);
        // Overwrites, so for a slot filled by several cabinets the last one in scene order wins.
        auto set = [&](int slot, const MaterialColor &m) {
            s.materials[size_t(slot)].material = m;
            s.materials[size_t(slot)].present = true;
        };
        // An open cabinet contributes only its carcass, to the open-carcass slot.
        if (c.open()) {
            set(SlotOpenCarcass, carcass);
            continue;
        }
        if (c.plain) {
            set(SlotFronts, front);
            // With GlassFrontAsEntire the glazed fronts follow the solid ones, so the plain front
            // colour fills that slot too.
            if (fl.GlassFrontAsEntire) set(SlotGlazedFronts, front);
        }
        if (c.glazed) {
            if (!glassSeen) set(SlotGlass, glassMaterial(scene.workspace().database(), glass));
            glassSeen = true;
            set(fl.GlassFrontAsEntire ? SlotFronts : SlotGlazedFronts, glazed);
        }
        if (c.carcass) {
            // A glazed cabinet's carcass goes to the glazed slot unless GlassFrameAsEntire merges
            // it with the solid one. With OpenFrameAsGlass a glazed cabinet's carcass fills
            // neither slot.
            if (c.glazed && !fl.GlassFrameAsEntire)
                set(SlotGlazedCarcass, carcass);
            else if (!(c.glazed && fl.OpenFrameAsGlass))
                set(SlotSolidCarcass, carcass);
        }
        // Inserts are read only from cabinets with plain and no glazed fronts.
        if (c.plain && !c.glazed) set(SlotInserts, insert);
    }
    // Whenever glazed fronts are present the glazed-carcass slot is shown too, even if no cabinet
    // filled its material.
    if (s.materials[SlotGlazedFronts].present) s.materials[SlotGlazedCarcass].present = true;
    // The new handles start equal to the found ones, so anyChanged stays false until the dialog
    // picks another.
    s.newBigHandle = s.bigHandle;
    s.newSmallHandle = s.smallHandle;
    return s;
}

SlotLook SuiteMaterials::look(int slot) const
{
    static const char *labels[SuiteSlotCount] = {"Корпуса сплошных шкафов", "Сплошные фасады",
                                                 "Вставки в фасады",        "Стекла",
                                                 "Застекленные фасады",     "Корпуса застекленных шкафов",
                                                 "Корпуса открытых шкафов"};
    SlotLook l;
    // Slots without material show "Отсутствуют" without a chooser button; the flag checks below
    // can still replace that caption with a "same as" text.
    l.label = QString::fromUtf8(labels[slot]);
    const MaterialSlot &s = materials[size_t(slot)];
    if (!s.present) {
        l.caption = QStringLiteral("Отсутствуют");
        l.buttonVisible = false;
    }
    auto same = [&](const QString &text) {
        l.caption = text;
        l.buttonVisible = false;
    };
    if (slot == SlotGlazedFronts && flags.GlassFrontAsEntire) same(SameAsSolid);
    if (slot == SlotGlazedCarcass && flags.GlassFrameAsEntire) same(SameAsSolid);
    if (slot == SlotOpenCarcass) {
        if (flags.OpenFrameAsEntire)
            same(SameAsSolid);
        else if (flags.OpenFrameAsGlass)
            same(QStringLiteral("Те же, что и у застекленных"));
    }
    if (slot == SlotInserts && flags.FilColorEqFrontColor) same(QStringLiteral("Материал фасада"));
    if (slot == SlotSolidCarcass && flags.FrameColorEqFrontColor) same(QStringLiteral("Материал фасада"));
    // When every AsEntire flag is set the slots collapse to carcasses and fronts; rows from the
    // glazed fronts on are hidden.
    if (flags.allAsEntire()) {
        if (slot == SlotSolidCarcass) l.label = QStringLiteral("Корпуса");
        if (slot == SlotFronts) l.label = QStringLiteral("Фасады");
        if (slot >= SlotGlazedFronts) l.rowVisible = false;
    }
    return l;
}

PaletteList SuiteMaterials::palettes(db::Database &db, int slot) const
{
    // The group passed to SuitePalettes; slots not in the switch, and fronts under
    // GlassFrontAsEntire, keep -1.
    int group = -1;
    const SuiteFlags &f = flags;
    switch (slot) {
    case SlotSolidCarcass:
        group = 0;
        break;
    case SlotFronts:
        group = f.GlassFrontAsEntire ? -1 : 0;
        break;
    case SlotGlazedFronts:
        group = f.GlassFrontAsEntire ? 0 : 1;
        break;
    case SlotGlazedCarcass:
        group = f.GlassFrameAsEntire ? 0 : 1;
        break;
    case SlotOpenCarcass:
        // Open carcasses use group 0 when they follow the solid ones. When they follow the glazed
        // ones they take whatever group the glazed carcasses have, and 2 otherwise. Example:
        // OpenFrameAsGlass set, GlassFrameAsEntire clear gives 1.
        group = f.OpenFrameAsEntire ? 0 : f.OpenFrameAsGlass ? (f.GlassFrameAsEntire ? 0 : 1) : 2;
        break;
    default:
        break;
    }
    // With all three AsEntire flags set every slot asks for group -1.
    if (f.GlassFrontAsEntire && f.OpenFrameAsEntire && f.GlassFrameAsEntire) group = -1;
    return SuitePalettes(db, suite, sqlPart(SuiteSlotClass[slot]), group);
}

bool SuiteMaterials::anyChanged() const
{
    // Changed slots or a newly chosen handle of either size mean there is something to apply.
    return std::any_of(materials.begin(), materials.end(), [](const MaterialSlot &s) { return s.changed; }) ||
           newBigHandle != bigHandle || newSmallHandle != smallHandle;
}

void ApplySuiteMaterials(scene::Scene &scene, const SuiteMaterials &s)
{
    const SuiteFlags &fl = s.flags;
    // Lists the records of every cabinet that pick accepts, using the classes stored at read time.
    auto records = [&](auto pick) {
        std::vector<int> list;
        for (const CabinetClass &c : s.cabinets)
            if (pick(c)) addCabinet(scene, c.head, list);
        return list;
    };
    auto all = [](const CabinetClass &) { return true; };
    // The cabinets whose carcass the solid-carcass slot reaches. Open ones count when they follow
    // the solid carcass directly, or through the glazed carcass when that follows the solid one.
    // Glazed ones count under GlassFrameAsEntire.
    auto solidCarcasses = [&](const CabinetClass &c) {
        if (c.open()) return fl.OpenFrameAsEntire || (fl.OpenFrameAsGlass && fl.GlassFrameAsEntire);
        if (c.glazed) return fl.GlassFrameAsEntire;
        return true;
    };
    // Passed to RecolorRecords as frontAsEntire: -1 lets either front class repaint every front.
    const int flag = fl.GlassFrontAsEntire ? -1 : 0;
    for (int slot = 0; slot < SuiteSlotCount; ++slot) {
        const MaterialSlot &m = s.materials[size_t(slot)];
        if (!m.changed) continue;
        const int cls = SuiteSlotClass[slot];
        // With every AsEntire flag set, slots past the glazed fronts are skipped and the rest go
        // to all cabinets with flag -1.
        if (fl.allAsEntire()) {
            if (slot > SlotGlazedFronts) continue;
            RecolorRecords(scene, cls, m.material, records(all), -1);
        } else {
            std::vector<int> list;
            switch (slot) {
            case SlotSolidCarcass:
                list = records(solidCarcasses);
                break;
            case SlotGlazedFronts:
                list = records([](const CabinetClass &c) { return c.glazed; });
                break;
            case SlotGlazedCarcass:
                list = records(
                    [&](const CabinetClass &c) { return c.glazed || (c.open() && fl.OpenFrameAsGlass); });
                break;
            case SlotOpenCarcass:
                list = records([](const CabinetClass &c) { return c.open(); });
                break;
            default:
                list = records(all);
                break;
            }
            RecolorRecords(scene, cls, m.material, list, flag);
        }
        if (slot == SlotFronts) {
            // A fronts change also carries to the inserts or carcasses when the suite ties them to
            // the front colour.
            if (fl.FilColorEqFrontColor) RecolorRecords(scene, RecolorInsert, m.material, records(all), flag);
            if (fl.FrameColorEqFrontColor)
                RecolorRecords(scene, RecolorCarcass, m.material,
                               fl.allAsEntire() ? records(all) : records([&](const CabinetClass &c) {
                                   if (c.open()) return fl.OpenFrameAsEntire;
                                   return !c.glazed || fl.GlassFrameAsEntire;
                               }),
                               flag);
        }
    }
    const bool bigChanged = s.hasBigHandles && s.newBigHandle != s.bigHandle;
    const bool smallChanged = s.hasSmallHandles && s.newSmallHandle != s.smallHandle;
    // ReplaceHandles selects each cabinet it works on, so the selection is saved here and restored
    // at the end.
    std::vector<bool> selected;
    selected.reserve(size_t(scene.SceneCount()));
    for (const scene::SceneObj &o : scene.SceneObjs)
        selected.push_back(o.Selected);
    std::vector<int> heads;
    for (const CabinetClass &c : s.cabinets) {
        heads.push_back(c.head);
        // Handles are replaced only in cabinets with fronts, and only when a handle choice
        // changed.
        if (!c.hasFronts() || (!bigChanged && !smallChanged)) continue;
        if (bigChanged) ReplaceHandles(scene, c.head, s.newBigHandle, HandleBig, true);
        if (smallChanged) ReplaceHandles(scene, c.head, s.newSmallHandle, HandleSmall, true);
        // The head is recalculated after its handles change, before its mesh is notified.
        scene::CalcObj2Mem(scene, c.head, true);
        scene.NotifyMeshChanged(c.head);
    }
    // Articles are recomposed for every cabinet of the suite, whether or not its handles changed.
    recomputeArts(scene, heads);
    // Bounded by both counts, so records added since the snapshot keep their own selection.
    for (int i = 0; i < scene.SceneCount() && i < int(selected.size()); ++i)
        scene.SceneObjs[size_t(i)].Selected = selected[size_t(i)];
}

// ====================================================================== one cabinet

CabinetMaterials ReadCabinetMaterials(scene::Scene &scene, int head)
{
    CabinetMaterials c;
    // An out-of-range head returns default materials with no head set.
    if (head < 0 || head >= scene.SceneCount()) return c;
    c.head = head;
    const scene::SceneObj &h = scene.SceneObjs[size_t(head)];
    c.suite = h.Suite;
    c.flags = readFlags(scene, h.Suite);
    c.cls = classify(scene, head);
    // The new sizes start equal to the current ones, so ApplyCabinetMaterials resizes only when
    // the dialog changed one.
    c.width = c.newWidth = h.Width;
    c.height = c.newHeight = h.Height;
    c.depth = c.newDepth = h.Depth;
    // Unlike the suite reader, the first part found fills a slot and later parts are ignored.
    auto set = [&](int slot, const MaterialColor &m) {
        MaterialSlot &s = c.materials[size_t(slot)];
        if (s.present) return;
        s.material = m;
        s.present = true;
    };
    const int end = partsEnd(scene, head);
    for (int i = head; i < end; ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted) continue;
        // The first body gives the carcass colour and its ColorAs, which later decides the carcass
        // palettes and whether the suite's frame default is written.
        if (o.Kind == scene::KindBody && !c.materials[SlotCarcass].present) {
            set(SlotCarcass, {o.Color, o.ColorNr});
            c.bodyColorAs = o.ColorAs;
        } else if (const scene::FrontRec *f = frontOf(scene, o)) {
            // Under GlassFrontAsEntire unfilled fronts also count as the cabinet's front.
            if (f->HaveFil || c.flags.GlassFrontAsEntire) set(SlotFront, {o.Color, o.ColorNr});
            // Inserts come from filled fronts and from fronts with InsertKind above 1; a glass
            // insert (kind 1) is left to the glass slot.
            if (f->InsertKind > 1 || f->HaveFil) set(SlotInsert, {f->FilColor, f->FilColorNr});
            if (!f->HaveFil) {
                set(SlotGlassOne, glassMaterial(scene.workspace().database(), f->FilColorNr));
                if (!c.flags.GlassFrontAsEntire) set(SlotGlazedFront, {o.Color, o.ColorNr});
            }
        } else if (const scene::HandleRec *hr = handleOf(scene, o)) {
            if (hr->HandleType > 1) {
                if (!c.hasSmallHandles) c.smallHandle = o.Object;
                c.hasSmallHandles = true;
            } else {
                if (!c.hasBigHandles) c.bigHandle = o.Object;
                c.hasBigHandles = true;
            }
        }
    }
    c.newBigHandle = c.bigHandle;
    c.newSmallHandle = c.smallHandle;
    return c;
}

SlotLook CabinetMaterials::look(int slot) const
{
    static const char *labels[CabinetSlotCount] = {"Корпус", "Фасад", "Вставка", "Стекло", "Застекл. фасад"};
    SlotLook l;
    l.label = QString::fromUtf8(labels[slot]);
    // Only absence changes the look here; the cabinet dialog shows no "same as" captions.
    if (!materials[size_t(slot)].present) {
        l.caption = QStringLiteral("Отсутствует");
        l.buttonVisible = false;
    }
    return l;
}

PaletteList CabinetMaterials::palettes(db::Database &db, int slot) const
{
    const SuiteFlags &f = flags;
    int group = -1;
    QString part = sqlPart(CabinetSlotClass[slot]);
    switch (slot) {
    case SlotCarcass:
        // Carcass group by cabinet class. Without plain fronts it is 2 unless OpenFrameAsEntire or
        // OpenFrameAsGlass is set, and 1 under OpenFrameAsGlass. A glazed cabinet without
        // GlassFrameAsEntire gets 1, anything else 0.
        if (!f.OpenFrameAsEntire && !cls.plain && !f.OpenFrameAsGlass)
            group = 2;
        else if (!cls.plain && f.OpenFrameAsGlass)
            group = 1;
        else if (cls.glazed && !f.GlassFrameAsEntire)
            group = 1;
        else
            group = 0;
        // A body coloured as another part offers that part's palettes: ColorAs 1, or inserts tied
        // to fronts, use "f", others "e".
        if (bodyColorAs != 0)
            part = bodyColorAs == 1 || f.FilColorEqFrontColor ? QStringLiteral("f") : QStringLiteral("e");
        break;
    case SlotFront:
        group = 0;
        break;
    case SlotGlazedFront:
        group = 1;
        break;
    default:
        break;
    }
    if (f.GlassFrontAsEntire && f.OpenFrameAsEntire && f.GlassFrameAsEntire) group = -1;
    return SuitePalettes(db, suite, part, group);
}

CabinetApplyResult ApplyCabinetMaterials(scene::Scene &scene, const CabinetMaterials &c)
{
    CabinetApplyResult r;
    if (c.head < 0 || c.head >= scene.SceneCount()) return r;
    // 1. the size first: a refused one leaves everything as it was
    if (c.newWidth != c.width || c.newHeight != c.height || c.newDepth != c.depth) {
        const geometry::ResizeResult rr =
            geometry::ChangeSize(scene, c.head, float(c.newWidth), float(c.newHeight), float(c.newDepth));
        if (!rr.ok()) {
            r.ok = false;
            r.reason = rr.reason;
            return r;
        }
        r.notes = rr.notes;
    }
    // 2. handles
    const bool bigChanged = c.hasBigHandles && c.newBigHandle != c.bigHandle;
    const bool smallChanged = c.hasSmallHandles && c.newSmallHandle != c.smallHandle;
    if (bigChanged) ReplaceHandles(scene, c.head, c.newBigHandle, HandleBig);
    if (smallChanged) ReplaceHandles(scene, c.head, c.newSmallHandle, HandleSmall);
    if (bigChanged || smallChanged) {
        scene::CalcObj2Mem(scene, c.head, true);
        scene.NotifyMeshChanged(c.head);
    }
    // 3. materials
    std::vector<int> records;
    addCabinet(scene, c.head, records);
    const int flag = c.flags.GlassFrontAsEntire ? -1 : 0;
    for (int i = 0; i < CabinetSlotCount; ++i) {
        const MaterialSlot &m = c.materials[size_t(i)];
        if (!m.changed) continue;
        RecolorRecords(scene, CabinetSlotClass[i], m.material, records, flag);
        // A front with ColorNr 0 does not carry over to inserts or carcass.
        if (i == SlotFront && m.material.ColorNr != 0) {
            if (c.flags.FilColorEqFrontColor) RecolorRecords(scene, RecolorInsert, m.material, records, flag);
            if (c.flags.FrameColorEqFrontColor)
                RecolorRecords(scene, RecolorCarcass, m.material, records, flag);
        }
    }
    // 4. the next cabinets of the suite take these colours
    app::Session &session = scene.session();
    // The session's parameters are updated only while this cabinet's suite is the current one, so
    // later cabinets of that suite are built in these colours.
    if (session.CurrentSuite == c.suite) {
        app::SuiteParamsRec &p = session.SuiteParams;
        const MaterialSlot &front = c.materials[SlotFront], &insert = c.materials[SlotInsert],
                           &carcass = c.materials[SlotCarcass], &glass = c.materials[SlotGlassOne];
        if (front.present) p.FrontColor = front.material.Color, p.FrontColorNr = front.material.ColorNr;
        if (c.flags.FilColorEqFrontColor && front.present)
            p.FilColor = p.FrontColor, p.FilColorNr = p.FrontColorNr;
        else if (insert.present)
            p.FilColor = insert.material.Color, p.FilColorNr = insert.material.ColorNr;
        // The frame colour follows the body only when the body has its own colour (bodyColorAs 0).
        if (c.flags.FrameColorEqFrontColor && front.present)
            p.FrameColor = p.FrontColor, p.FrameColorNr = p.FrontColorNr;
        else if (carcass.present && c.bodyColorAs == 0)
            p.FrameColor = carcass.material.Color, p.FrameColorNr = carcass.material.ColorNr;
        if (glass.present) p.GlassNr = glass.material.ColorNr;
    }
    // 5.
    recomputeArts(scene, {c.head});
    return r;
}

// ====================================================================== defaults

namespace
{

bool suiteExists(db::Database &db, int suite, QString *error)
{
    // A missing suite shows a critical message, fills error when one is given and returns false.
    const QVariant v = db.scalar(QStringLiteral("select count(*) from suite where Nr=?"), {suite});
    if (app::NzL(v) > 0) return true;
    const QString text = QStringLiteral("Сведения о гарнитуре # %1 не найдены").arg(suite);
    if (error) *error = text;
    app::ShowMsg(text, app::IconCritical, app::ButtonsOk);
    return false;
}

struct SuiteDefaults {
    MaterialColor front, fil, frame, frontGlass, frameGlass, frameOpen;
    std::int32_t glassNr = 0;
};

SuiteDefaults readDefaults(db::Database &db, int suite)
{
    SuiteDefaults d;
    // Only the first suite row by rowid is read; with none, d keeps its default values.
    std::unique_ptr<db::Recordset> r = db.query(
        QStringLiteral(
            "select FrontColor, FrontColorNr, FilColor, FilColorNr, FrameColor, FrameColorNr, "
            "FrontColorCgGlass, FrontColorNrCgGlass, FrameColorCgGlass, FrameColorNrCgGlass, "
            "FrameColorCgOpen, FrameColorNrCgOpen, GlassNr from suite where Nr=? order by rowid limit 1"),
        {suite});
    if (r->eof()) return d;
    // Each colour is followed by its material number: column i is the colour and i+1 the number.
    auto m = [&](int i) {
        return MaterialColor{RgbValue(app::NzL(r->value(i))), std::int32_t(app::NzL(r->value(i + 1)))};
    };
    d.front = m(0);
    d.fil = m(2);
    d.frame = m(4);
    d.frontGlass = m(6);
    d.frameGlass = m(8);
    d.frameOpen = m(10);
    d.glassNr = std::int32_t(app::NzL(r->value(12)));
    return d;
}

void writeDefaults(scene::Scene &scene, int suite, const SuiteDefaults &d)
{
    // Every suite row with this Nr gets the colours, stamped with dtchange.
    scene.workspace().database().execute(
        QStringLiteral(
            "update suite set FrontColor=?, FrontColorNr=?, FilColor=?, FilColorNr=?, FrameColor=?, "
            "FrameColorNr=?, FrontColorCgGlass=?, FrontColorNrCgGlass=?, FrameColorCgGlass=?, "
            "FrameColorNrCgGlass=?, FrameColorCgOpen=?, FrameColorNrCgOpen=?, GlassNr=?, dtchange=? "
            "where Nr=?"),
        {d.front.Color, d.front.ColorNr, d.fil.Color, d.fil.ColorNr, d.frame.Color, d.frame.ColorNr,
         d.frontGlass.Color, d.frontGlass.ColorNr, d.frameGlass.Color, d.frameGlass.ColorNr,
         d.frameOpen.Color, d.frameOpen.ColorNr, d.glassNr, db::now(), suite});
    app::Session &session = scene.session();
    // The session's suite is cleared to -1 and its parameters are reloaded from the row just
    // written.
    session.CurrentSuite = -1;
    app::LoadSuiteParams(scene.workspace().database(), session, short(suite));
}

} // namespace

bool StoreSuiteDefaults(scene::Scene &scene, const SuiteMaterials &s, QString *error)
{
    db::Database &db = scene.workspace().database();
    if (!suiteExists(db, s.suite, error)) return false;
    SuiteDefaults d = readDefaults(db, s.suite);
    const SuiteFlags &fl = s.flags;
    auto slot = [&](int i) -> const MaterialSlot & { return s.materials[size_t(i)]; };
    // Fronts are stored only with a material number; ColorNr 0 keeps the stored default.
    if (slot(SlotFronts).present && slot(SlotFronts).material.ColorNr != 0)
        d.front = slot(SlotFronts).material;
    // Order matters: front is settled before fil and frame copy it, frame before the glazed and
    // open frames copy it, and frameGlass before frameOpen copies it under OpenFrameAsGlass.
    if (fl.FilColorEqFrontColor)
        d.fil = d.front;
    else if (slot(SlotInserts).present)
        d.fil = slot(SlotInserts).material;
    if (fl.FrameColorEqFrontColor)
        d.frame = d.front;
    else if (slot(SlotSolidCarcass).present)
        d.frame = slot(SlotSolidCarcass).material;
    if (slot(SlotGlass).present) d.glassNr = slot(SlotGlass).material.ColorNr;
    if (fl.GlassFrontAsEntire)
        d.frontGlass = d.front;
    else if (slot(SlotGlazedFronts).present)
        d.frontGlass = slot(SlotGlazedFronts).material;
    if (fl.GlassFrameAsEntire)
        d.frameGlass = d.frame;
    else if (slot(SlotGlazedCarcass).present)
        d.frameGlass = slot(SlotGlazedCarcass).material;
    if (fl.OpenFrameAsEntire)
        d.frameOpen = d.frame;
    else if (fl.OpenFrameAsGlass)
        d.frameOpen = d.frameGlass;
    else if (slot(SlotOpenCarcass).present)
        d.frameOpen = slot(SlotOpenCarcass).material;
    writeDefaults(scene, s.suite, d);
    return true;
}

bool StoreSuiteDefaults(scene::Scene &scene, const CabinetMaterials &c, QString *error)
{
    db::Database &db = scene.workspace().database();
    if (!suiteExists(db, c.suite, error)) return false;
    SuiteDefaults d = readDefaults(db, c.suite);
    const SuiteFlags &fl = c.flags;
    auto slot = [&](int i) -> const MaterialSlot & { return c.materials[size_t(i)]; };
    // Here the front is stored even with ColorNr 0, unlike the suite version.
    if (slot(SlotFront).present) d.front = slot(SlotFront).material;
    if (slot(SlotCarcass).present) {
        // The carcass goes to one default chosen by the cabinet's class. Without plain fronts and
        // without OpenFrameAsEntire it is frameOpen, so a cabinet with only glazed fronts writes
        // frameOpen. Glazed without GlassFrameAsEntire writes frameGlass. A body with its own
        // colour writes frame and the frames tied to it.
        const MaterialColor carcass = fl.FrameColorEqFrontColor ? d.front : slot(SlotCarcass).material;
        if (!c.cls.plain && !fl.OpenFrameAsEntire)
            d.frameOpen = carcass;
        else if (c.cls.glazed && !fl.GlassFrameAsEntire)
            d.frameGlass = carcass;
        else if (c.bodyColorAs == 0) {
            d.frame = carcass;
            if (fl.OpenFrameAsEntire) d.frameOpen = carcass;
            if (fl.GlassFrameAsEntire) d.frameGlass = carcass;
        }
    }
    if (fl.FilColorEqFrontColor)
        d.fil = d.front;
    else if (slot(SlotInsert).present)
        d.fil = slot(SlotInsert).material;
    // Fil, glass and glazed front follow the same rules as the suite version, with the cabinet's
    // slots.
    if (slot(SlotGlassOne).present) d.glassNr = slot(SlotGlassOne).material.ColorNr;
    if (slot(SlotGlazedFront).present) d.frontGlass = slot(SlotGlazedFront).material;
    writeDefaults(scene, c.suite, d);
    return true;
}

} // namespace catalogue
