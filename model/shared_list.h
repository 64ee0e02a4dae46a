#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pocken {

// A list whose copies share their nodes: a copy costs one pointer, whatever the length, so a
// value kept beside each undo step holds only what that step added. Nodes never change once
// made; a push makes a new head before the old one.
template <typename T>
class SharedList {
 public:
  SharedList() = default;

  std::size_t size() const { return head_ ? head_->size : 0; }
  bool empty() const { return !head_; }

  // The newest item; the list must not be empty.
  const T& front() const { return head_->value; }

  void Push(T value) { head_ = std::make_shared<const Node>(std::move(value), std::move(head_)); }

  // The items, oldest first.
  std::vector<const T*> Items() const {
    std::vector<const T*> items(size());
    auto slot = items.rbegin();
    for (const Node* node = head_.get(); node != nullptr; node = node->next.get()) {
      *slot++ = &node->value;
    }
    return items;
  }

  friend bool operator==(const SharedList& a, const SharedList& b) {
    if (a.size() != b.size()) return false;
    for (const Node *x = a.head_.get(), *y = b.head_.get(); x != y;
         x = x->next.get(), y = y->next.get()) {
      if (!(x->value == y->value)) return false;
    }
    return true;
  }

 private:
  struct Node {
    Node(T item, std::shared_ptr<const Node> rest)
        : value(std::move(item)), size(rest ? rest->size + 1 : 1), next(std::move(rest)) {}
    // A long list freed node by node would recurse once per node and overflow the stack; the
    // nodes that only this one holds are freed here, one after the other.
    ~Node() {
      std::shared_ptr<const Node> rest = std::move(next);
      while (rest && rest.use_count() == 1) rest = std::move(rest->next);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    T value;
    std::size_t size;
    // Emptied only by the destructor of the one node that holds it alone.
    mutable std::shared_ptr<const Node> next;
  };

  std::shared_ptr<const Node> head_;
};

}  // namespace pocken
