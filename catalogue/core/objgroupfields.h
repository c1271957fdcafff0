#pragma once
// What the product-group dialog hands its owner when confirmed: the owner stores the group.

#include <QString>

namespace catalogue
{

struct ObjGroupFields {
    QString Name;
    QString Art;
    bool ObjByTemplate = false; // the group's objects are copied from a template suite
    bool Template = false;      // the group is itself a template suite
    bool dynamicarts = false;
    int TemplateGrp = 0; // the chosen template suite; 0 for none
};

} // namespace catalogue
