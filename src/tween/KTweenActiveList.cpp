// The tween manager's active list: node storage with a free list.
#include "tween/KTweenActiveList.h"

namespace ardeno {

int32_t KTweenActiveList::Append(int32_t slot) {
    int32_t node;
    if (free_ != kNone) {
        node = free_;
        free_ = nodes_[node].next;
    } else {
        node = static_cast<int32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[node] = {slot, tail_, kNone};
    if (tail_ != kNone)
        nodes_[tail_].next = node;
    else
        head_ = node;
    tail_ = node;
    ++size_;
    return node;
}

void KTweenActiveList::Remove(int32_t node) {
    Node& n = nodes_[node];
    if (n.prev != kNone)
        nodes_[n.prev].next = n.next;
    else
        head_ = n.next;
    if (n.next != kNone)
        nodes_[n.next].prev = n.prev;
    else
        tail_ = n.prev;
    n = {0, kNone, free_};
    free_ = node;
    --size_;
}

void KTweenActiveList::Clear() {
    while (head_ != kNone) Remove(head_);
}

}  // namespace ardeno
