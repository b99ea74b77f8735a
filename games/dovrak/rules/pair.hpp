#pragma once
// Two values of the same kind, one per block of the player.
#include <utility>

namespace sextet::dovrak {

template <class T> class Pair {
public:
    Pair() = default;
    Pair(T left, T right) : left_(std::move(left)), right_(std::move(right)) {}

    const T& Left() const { return left_; }
    const T& Right() const { return right_; }
    T& Left() { return left_; }
    T& Right() { return right_; }
    void Set(T left, T right) {
        left_ = std::move(left);
        right_ = std::move(right);
    }

private:
    T left_{};
    T right_{};
};

}  // namespace sextet::dovrak
