#pragma once

namespace zarvex {

// What a row of the catalogue list stands for.
struct TItemInfo {
    bool IsProfile = false;
    bool IsGroup = false;
    bool Collapsed = false;  // group rows: the group's profiles are not shown
    int Code = 0;            // group rows: the group number; profile rows: the profile code
};

}  // namespace zarvex
