/*
 * Keeps profile captions in one flat vector of Slots × Slots strings, laid out group by group.
 * Fill copies each catalogue group's profile names into consecutive positions of its row, and
 * reads or writes outside the grid give an empty caption or do nothing.
 */
#include "profiles/catalogue_table.h"

#include "profiles/catalogue.h"

namespace zarvex {
namespace {

bool InTable(int group, int position) {
    return group >= 0 && group < TCatalogueTable::Slots && position >= 0 && position < TCatalogueTable::Slots;
}

}  // namespace

void TCatalogueTable::Clear() {
    for (std::string& caption : captions_)
        caption.clear();
}

void TCatalogueTable::Fill() {
    int group = 0;
    for (const TCatalogueGroup& entry : CatalogueGroups()) {
        int position = 0;
        for (std::string_view caption : entry.Profiles)
            SetCaption(group, position++, std::string(caption));
        ++group;
    }
}

const std::string& TCatalogueTable::Caption(int group, int position) const {
    static const std::string none;
    // Row-major index: group 2, position 5 is element 2 × 51 + 5 = 107.
    return InTable(group, position) ? captions_[static_cast<std::size_t>(group * Slots + position)] : none;
}

void TCatalogueTable::SetCaption(int group, int position, std::string caption) {
    if (InTable(group, position))
        captions_[static_cast<std::size_t>(group * Slots + position)] = std::move(caption);
}

}  // namespace zarvex
