#pragma once
// A small generic tree (namespace UlqDataStructure) that the skill screens use to mirror an unlock
// tree with their node views. Nodes are shared handles: a node hangs under one parent only and
// cannot be moved.
//
//   auto tree = UlqTree<View*>(root, {UlqTree<View*>(a), UlqTree<View*>(b)});
//   tree.Root()->GetChild(0)->Value();   // a
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace game::UlqDataStructure {

namespace detail {
// Whether a value counts as "no value": a null pointer or handle. Other values are always given.
template <class T>
bool IsNone(const T& v) {
    if constexpr (requires { v == nullptr; }) {
        return v == nullptr;
    } else {
        return false;
    }
}
}  // namespace detail

template <class T>
class UlqNode {
public:
    using Ptr = std::shared_ptr<UlqNode>;

    // Keeps the value; a node made with a value gets its (empty) child list.
    explicit UlqNode(T value) : value_(std::move(value)), hasChildList_(!detail::IsNone(value_)) {}

    const T& Value() const { return value_; }
    void SetValue(T value) { value_ = std::move(value); }
    int ChildrenCount() const { return static_cast<int>(children_.size()); }
    bool HasParent() const { return hasParent_; }

    // Ignored for a null child, one that already has a parent, or a node made without a value.
    void AddChild(const Ptr& child) {
        if (!child || child->hasParent_ || !hasChildList_) return;
        child->hasParent_ = true;
        children_.push_back(child);
    }
    // The index-th child in the order added; null for an index outside the list.
    Ptr GetChild(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return nullptr;
        return children_[static_cast<std::size_t>(index)];
    }

private:
    T value_;
    bool hasChildList_ = false;
    bool hasParent_ = false;
    std::vector<Ptr> children_;
};

template <class T>
class UlqTree {
public:
    using Node = UlqNode<T>;

    // The root node is made from the value when a value is given; otherwise the tree has no root.
    explicit UlqTree(T value) {
        if (!detail::IsNone(value)) root_ = std::make_shared<Node>(std::move(value));
    }
    UlqTree(T value, const std::vector<UlqTree>& children) : UlqTree(std::move(value)) { AddChild(children); }

    const typename Node::Ptr& Root() const { return root_; }

    // Hangs each tree's root under this root, in order.
    void AddChild(const std::vector<UlqTree>& children) {
        if (!root_) return;
        for (const auto& c : children) root_->AddChild(c.root_);
    }

private:
    typename Node::Ptr root_;
};

}  // namespace game::UlqDataStructure
