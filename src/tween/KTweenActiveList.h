// The tween manager's active list: the pool slots of the handed-out tweens, in hand-out order, in
// one array. Each slot's latest entry is known, so handing a slot out again drops its earlier
// entry at once and a pass never updates a slot twice. Dropped entries stay in place (as empty
// ones) until Compact, which the manager calls after its pass, so that positions stay valid while
// a pass runs. Storage is reserved for twice the pool, so appending allocates only when more
// entries than that are made without a pass in between and none can be compacted. Used only by
// KTweenManager; it never touches the tweens themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardeno {

class KTweenActiveList {
public:
    static constexpr int32_t kNone = -1;

    // Empties the list and sizes it for a pool of `slots` slots.
    void Reset(size_t slots);
    // Entries, dropped ones included until they are compacted away.
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The slot of the entry at `position`, or kNone for a dropped entry. The pointer is valid
    // until the next Append.
    int32_t SlotAt(size_t position) const { return entries_[position]; }
    const int32_t* Entries() const { return entries_.data(); }

    // Appends an entry for `slot`, dropping the slot's earlier entry if it has one. Outside a pass
    // (`isCompactable`), a full list is compacted first.
    void Append(int32_t slot, bool isCompactable);
    void Drop(size_t position);
    // Removes the dropped entries, keeping the order of the others.
    void Compact();
    void Clear();

private:
    std::vector<int32_t> entries_;
    std::vector<int32_t> latest_;  // per slot: the position of its latest entry, or kNone
    size_t dropped_ = 0;           // dropped entries not yet compacted away
};

}  // namespace ardeno
