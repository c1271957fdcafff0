#include "xobjectcolors.h"

#include "codes.h"
#include "database.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <algorithm>

namespace catalogue
{

namespace
{

// The palette number is kept only with a nonzero realColor, so a row showing the file's colours
// gives {namedColor, 0, 0}.
geometry::NamedColorValue valueOf(const XObjectColorRow &r)
{
    return {r.namedColor, r.realColor, r.realColor == 0 ? 0 : r.material.ColorNr};
}

} // namespace

QString XMaterialName(scene::Scene &scene, const MaterialColor &material)
{
    return MaterialName(scene.workspace().database(), material.ColorNr, material.Color);
}

XObjectColors ReadXObjectColors(scene::Scene &scene, int record)
{
    XObjectColors edit;
    edit.record = record;
    // A record out of range gives an edit with only record set and no rows.
    if (record < 0 || record >= scene.SceneCount()) return edit;
    const scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    edit.object = o.Object;
    edit.caption = QStringLiteral("Свойства ") + o.Name;
    edit.emptyText = QStringLiteral("Объект ") + o.Name + QStringLiteral(" не имеет изменяемых материалов");
    edit.defaults = geometry::DefaultsKeyOf(o);
    db::Database &database = scene.workspace().database();
    edit.palettes = o.Suite > 0 ? AllSuitePalettes(database) : ObjectPalettes(database, o.Object);
    const scene::XColorSet *set = geometry::XColorSetOf(scene, record);
    // A record without a colour set still gets its caption, text and palettes, but no rows.
    if (!set) return edit;
    for (const scene::XColorSlot &s : set->Slots) {
        XObjectColorRow row;
        row.namedColor = s.NamedColor;
        row.colorName = app::NzS(
            database.scalar(QStringLiteral("select Name from XNamedColor where Nr=? order by rowid limit 1"),
                            {s.NamedColor}));
        // A named colour with no name row is shown by number: 3 becomes "Цвет 3".
        if (row.colorName.isEmpty()) row.colorName = QStringLiteral("Цвет %1").arg(s.NamedColor);
        row.realColor = s.RealColor;
        // A slot with RealColor 0 shows its first file colour, and its palette number is then set
        // to 0.
        const std::int32_t shown =
            s.RealColor != 0 || s.FileColors.empty() ? s.RealColor : s.FileColors.front();
        row.material = {geometry::RgbOfPacked(shown), s.RealColor != 0 ? s.ColorNr : 0};
        row.materialName = XMaterialName(scene, row.material);
        edit.rows.push_back(row);
    }
    return edit;
}

void ChooseXMaterial(scene::Scene &scene, XObjectColorRow &row, const MaterialColor &material)
{
    row.material = material;
    row.materialName = XMaterialName(scene, material);
    // The chosen colour becomes realColor, so valueOf keeps the material's palette number from now
    // on.
    row.realColor = geometry::PackedColor(material.Color);
    row.changed = true;
}

bool ApplyXObjectColors(scene::Scene &scene, const XObjectColors &edit)
{
    const std::vector<geometry::NamedColorValue> now = geometry::NamedColorsOf(scene, edit.record);
    std::vector<geometry::NamedColorValue> changed;
    for (const XObjectColorRow &r : edit.rows)
        if (r.changed && std::find(now.begin(), now.end(), valueOf(r)) == now.end())
            changed.push_back(valueOf(r));
    if (changed.empty()) return false;
    geometry::ApplyNamedColors(scene, edit.record, changed);
    // Set only when ApplyNamedColors was called.
    scene.OrderChanged = true;
    return true;
}

void StoreXObjectDefaults(scene::Scene &scene, const XObjectColors &edit)
{
    std::vector<geometry::NamedColorValue> values;
    // Every row is stored, changed or not, so the defaults copy the whole current state; a row
    // showing file colours stores realColor 0.
    for (const XObjectColorRow &r : edit.rows)
        values.push_back(valueOf(r));
    geometry::WriteNamedColorDefaults(scene.workspace().database(), edit.defaults.key, edit.defaults.isGroup,
                                      values);
}

} // namespace catalogue
