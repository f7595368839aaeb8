// The tween manager's active list: appending, dropping and compacting entries.
#include "tween/KTweenActiveList.h"

namespace ardeno {

void KTweenActiveList::Reset(size_t slots) {
    entries_.clear();
    entries_.reserve(2 * slots);
    dropped_ = 0;
    latest_.assign(slots, kNone);
}

void KTweenActiveList::Append(int32_t slot, bool isCompactable) {
    // The earlier entry must be dropped before any compaction below, or it would survive as a
    // second live entry for the slot.
    if (const int32_t earlier = latest_[slot]; earlier != kNone) {
        entries_[earlier] = kNone;
        ++dropped_;
    }
    // Compacting must come before the size is read, because it moves entries: a full list of 8
    // with 3 dropped takes the new entry at position 5.
    if (isCompactable && entries_.size() == entries_.capacity()) Compact();
    latest_[slot] = static_cast<int32_t>(entries_.size());
    entries_.push_back(slot);
}

void KTweenActiveList::Drop(size_t position) {
    const int32_t slot = entries_[position];
    if (slot == kNone) return;
    if (latest_[slot] == static_cast<int32_t>(position)) latest_[slot] = kNone;
    entries_[position] = kNone;
    ++dropped_;
}

void KTweenActiveList::Compact() {
    if (dropped_ == 0) return;
    dropped_ = 0;
    size_t kept = 0;
    // The write index never passes the read index, so live entries can slide forward within the
    // same array.
    for (const int32_t slot : entries_) {
        if (slot == kNone) continue;
        latest_[slot] = static_cast<int32_t>(kept);
        entries_[kept++] = slot;
    }
    entries_.resize(kept);
}

void KTweenActiveList::Clear() {
    for (const int32_t slot : entries_)
        if (slot != kNone) latest_[slot] = kNone;
    entries_.clear();
    dropped_ = 0;
}

}  // namespace ardeno
