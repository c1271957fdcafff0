#include "xobjectcolors.h"

#include "codes.h"
#include "database.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

namespace catalogue
{

namespace
{

std::vector<geometry::NamedColorValue> valuesOf(const XObjectColors &edit)
{
    std::vector<geometry::NamedColorValue> values;
    for (const XObjectColorRow &r : edit.rows)
        values.push_back({r.namedColor, geometry::PackedColor(r.material.Color), r.material.ColorNr});
    return values;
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
    if (record < 0 || record >= scene.SceneCount()) return edit;
    const scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    edit.object = o.Object;
    edit.caption = QStringLiteral("Свойства ") + o.Name;
    edit.emptyText = QStringLiteral("Объект ") + o.Name + QStringLiteral(" не имеет изменяемых материалов");
    edit.defaults = geometry::DefaultsKeyOf(o);
    db::Database &database = scene.workspace().database();
    edit.palettes = o.Suite > 0 ? AllSuitePalettes(database) : ObjectPalettes(database, o.Object);
    const scene::XColorSet *set = geometry::XColorSetOf(scene, record);
    if (!set) return edit;
    for (const scene::XColorSlot &s : set->Slots) {
        XObjectColorRow row;
        row.namedColor = s.NamedColor;
        row.colorName = app::NzS(
            database.scalar(QStringLiteral("select Name from XNamedColor where Nr=? order by rowid limit 1"),
                            {s.NamedColor}));
        if (row.colorName.isEmpty()) row.colorName = QStringLiteral("Цвет %1").arg(s.NamedColor);
        row.material = {geometry::RgbOfPacked(s.RealColor), s.ColorNr};
        row.materialName = XMaterialName(scene, row.material);
        edit.rows.push_back(row);
    }
    return edit;
}

bool ApplyXObjectColors(scene::Scene &scene, const XObjectColors &edit)
{
    const std::vector<geometry::NamedColorValue> now = geometry::NamedColorsOf(scene, edit.record);
    std::vector<geometry::NamedColorValue> changed;
    for (const geometry::NamedColorValue &v : valuesOf(edit)) {
        bool same = false;
        for (const geometry::NamedColorValue &n : now)
            if (n.namedColor == v.namedColor)
                same = geometry::RgbOfPacked(n.realColor) == geometry::RgbOfPacked(v.realColor) &&
                       n.colorNr == v.colorNr;
        if (!same) changed.push_back(v);
    }
    if (changed.empty()) return false;
    geometry::ApplyNamedColors(scene, edit.record, changed);
    scene.OrderChanged = true;
    return true;
}

void StoreXObjectDefaults(scene::Scene &scene, const XObjectColors &edit)
{
    geometry::WriteNamedColorDefaults(scene.workspace().database(), edit.defaults.key, edit.defaults.isGroup,
                                      valuesOf(edit));
}

} // namespace catalogue
