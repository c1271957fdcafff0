/*
 * Reads the accessory picker's data from the database: every object of AccessoryType with its
 * group, the accessory groups by name, and where a group's rows begin in the loaded list. Rows
 * come ordered by Grp and then Ord, which FirstRowOfGroup relies on to find a group's block.
 */
#include "accessories.h"

#include "database.h"
#include "utilities.h"

namespace catalogue
{

std::vector<AccessoryRow> LoadAccessories(db::Database &db)
{
    std::vector<AccessoryRow> rows;
    std::unique_ptr<db::Recordset> r =
        db.query(QStringLiteral("select Nr, Art, Name, Unit, Grp from object where Type=? order by Grp, Ord"),
                 {AccessoryType});
    for (; !r->eof(); r->moveNext()) {
        AccessoryRow a;
        a.Nr = int(app::NzL(r->value(0)));
        a.Art = app::NzS(r->value(1));
        a.Name = app::NzS(r->value(2));
        a.Unit = int(app::NzL(r->value(3)));
        a.Grp = int(app::NzL(r->value(4)));
        // Parity of the group number: groups 2 and 4 are tinted, group 3 is not.
        a.EvenGroup = a.Grp % 2 == 0;
        rows.push_back(a);
    }
    return rows;
}

std::vector<AccessoryGroup> LoadAccessoryGroups(db::Database &db)
{
    std::vector<AccessoryGroup> groups;
    std::unique_ptr<db::Recordset> r =
        db.query(QStringLiteral("select Nr, Name from AccGroup order by Name, rowid"));
    for (; !r->eof(); r->moveNext())
        groups.push_back({int(app::NzL(r->value(0))), app::NzS(r->value(1))});
    return groups;
}

int FirstRowOfGroup(const std::vector<AccessoryRow> &rows, int group)
{
    // A linear scan; with rows sorted by Grp the first match starts the group's run, and an empty
    // list gives -1.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Grp == group) return int(i);
    return -1;
}

} // namespace catalogue
