#pragma once
// The tool of the views and the state of the modifier keys, shared by the views of one design
// window.

#include "codes.h"

namespace scene
{

// Tools of the views
enum ToolCode : int {
    ToolNone = 0,
    ToolWalls = 1,
    ToolPodium = 2,
    ToolItem = 3,
    ToolPart = 5,
    ToolMove = 20,
    ToolRotate = 21,
    ToolSelect = 23,
    ToolPan = 37
};
// Axes a drag can freeze
enum AxisCode : int { AxisNone = 0, AxisX = 1, AxisY = 2, AxisZ = 3 };

struct ToolState {
    int Tool = ToolMove;
    int ToolKind = 0; // tool 5: part kind; tool 3: item kind; tool 20: kind filter (KindLegMiddle: legs)
    bool CtrlDown = false;
    bool AltDown = false;
    bool ShiftDown = false;
    int AxisLock = AxisNone;

    // The kind the move tool is limited to, 0 when none.
    int kindFilter() const { return Tool == ToolMove ? ToolKind : 0; }
    // The move tool slides the legs of a base (InteractionHost::slideLeg) instead of moving records.
    bool movingLegs() const { return kindFilter() == KindLegMiddle; }
};

} // namespace scene
