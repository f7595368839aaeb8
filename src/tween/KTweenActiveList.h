// The tween manager's active list: a doubly linked list of pool slot indices in hand-out order.
// Nodes live in one array with a free list, so appending allocates only when the list grows past
// every size it had before (never in steady use), and node indices stay valid while other nodes
// are appended or removed. Used only by KTweenManager; it never touches the tweens themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ardeno {

class KTweenActiveList {
public:
    static constexpr int32_t kNone = -1;

    void Reserve(size_t nodes) { nodes_.reserve(nodes); }
    bool Empty() const { return head_ == kNone; }
    int32_t First() const { return head_; }
    int32_t Next(int32_t node) const { return nodes_[node].next; }
    int32_t Slot(int32_t node) const { return nodes_[node].slot; }
    size_t Size() const { return size_; }

    // Appends an entry for `slot` and returns its node.
    int32_t Append(int32_t slot);
    void Remove(int32_t node);
    void Clear();

private:
    struct Node {
        int32_t slot = 0;
        int32_t prev = kNone;
        int32_t next = kNone;
    };
    std::vector<Node> nodes_;
    int32_t head_ = kNone;
    int32_t tail_ = kNone;
    int32_t free_ = kNone;  // chained through `next`
    size_t size_ = 0;
};

}  // namespace ardeno
