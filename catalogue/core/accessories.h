#pragma once
// The accessories of the order title sheet's picker: catalogue objects of type 250 by group and
// order, and their groups (AccGroup) by name.

#include <QString>
#include <vector>

namespace db
{
class Database;
}

namespace catalogue
{

constexpr int AccessoryType = 250;

struct AccessoryRow {
    int Nr = 0;
    QString Art;
    QString Name;
    int Unit = 0;
    int Grp = 0;
    bool EvenGroup = false; // rows of even-numbered groups are tinted
};
std::vector<AccessoryRow> LoadAccessories(db::Database &db);

struct AccessoryGroup {
    int Nr = 0;
    QString Name;
};
std::vector<AccessoryGroup> LoadAccessoryGroups(db::Database &db);

// The first row of a group; -1 when it has none.
int FirstRowOfGroup(const std::vector<AccessoryRow> &rows, int group);

} // namespace catalogue
