#pragma once

#include <string>
#include <vector>

namespace zarvex {

// Caption slots by group number and position, 0..50 each; an empty caption marks a free slot.
// Expanding a group walks its slots, so a group's profile rows always come from here.
class TCatalogueTable {
public:
    static constexpr int Slots = 51;

    TCatalogueTable() : captions_(Slots * Slots) {}

    void Clear();
    // Writes the 28 groups of the catalogue into their slots.
    void Fill();

    // Empty for a free slot and for a group or position outside 0..50.
    const std::string& Caption(int group, int position) const;
    void SetCaption(int group, int position, std::string caption);

private:
    std::vector<std::string> captions_;
};

}  // namespace zarvex
