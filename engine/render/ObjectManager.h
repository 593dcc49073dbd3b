#pragma once

#include <algorithm>
#include <vector>

namespace VarnelEngine {

// An owning list with reusable slots. Removing leaves a null slot whose index goes on the
// free stack; once fewer than half the slots are live, the null slots are dropped (the live
// objects keep their order) and the free stack is emptied. Managers visit the slots in order.
template <typename T>
class ObjectManager {
public:
    ObjectManager() = default;
    virtual ~ObjectManager() {
        for (T* item : items) {
            delete item;
        }
    }

    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Takes ownership; the most recently freed slot is reused first. Null is ignored.
    void Add(T* item) {
        if (!item) {
            return;
        }
        if (!freeSlots.empty()) {
            items[freeSlots.back()] = item;
            freeSlots.pop_back();
        } else {
            items.push_back(item);
        }
        ++count;
    }

    // Gives ownership back to the caller, who destroys the object. False for null or for an
    // object not held.
    bool Remove(T* item) {
        if (!item) {
            return false;
        }
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) {
            return false;
        }
        freeSlots.push_back(static_cast<unsigned>(it - items.begin()));
        *it = nullptr;
        --count;
        if (2 * count < items.size()) {
            std::erase(items, nullptr);
            freeSlots.clear();
        }
        return true;
    }

    bool Contains(const T* item) const {
        return item && std::find(items.begin(), items.end(), item) != items.end();
    }

    unsigned GetCount() const { return count; }
    unsigned GetSlotCount() const { return static_cast<unsigned>(items.size()); }
    // Slot i; null for a free slot.
    T* GetSlot(unsigned i) const { return items[i]; }
    const std::vector<T*>& GetItems() const { return items; }

    // Calls f for every live object in slot order (by index, so f may add objects).
    template <typename F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (T* item = items[i]) {
                f(item);
            }
        }
    }

private:
    unsigned count = 0;
    std::vector<T*> items;
    std::vector<unsigned> freeSlots;  // most recently freed last
};

}  // namespace VarnelEngine
