#pragma once
// The typed message bus: one listener container per message type, each listener known by an
// id made of its class, its method and its object, so adding the same listener twice keeps
// one and removing it takes out exactly that one. The bus lives for the whole process.
//
//     EventBus::Global().AddListener<OnPoint>(this, &Streak::OnPoint);
//     EventBus::Global().RemoveListener<OnPoint>(this, &Streak::OnPoint);
//
// Listeners bound to a component are skipped once that component is destroyed (or marked for
// destruction), so a dispatch never reaches a dead component even before it unregisters.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/signal.hpp"
#include "games/common/type_name.hpp"

namespace sextet::vindrel {

class IEventContainer {
public:
    virtual ~IEventContainer() = default;
    virtual int count() const = 0;
};

template <class T> class EventContainer final : public IEventContainer {
public:
    using Callback = std::function<void(const T&)>;

    EventContainer() : Sender(std::string("listener of ") + typeNameOf<T>()) {}

    // False when a listener with this id is already there.
    bool add(const std::string& id, Callback callback) {
        if (!callback || _dictionary.contains(id)) return false;
        _dictionary.emplace(id, Sender.add(std::move(callback)));
        return true;
    }
    bool remove(const std::string& id) {
        auto it = _dictionary.find(id);
        if (it == _dictionary.end()) return false;
        Sender.remove(it->second);
        _dictionary.erase(it);
        return true;
    }
    bool contains(const std::string& id) const { return _dictionary.contains(id); }
    int count() const override { return static_cast<int>(_dictionary.size()); }
    void dispatch(const T& message) const { Sender.emit(message); }

private:
    std::unordered_map<std::string, typename Signal<const T&>::Id> _dictionary;
    Signal<const T&> Sender;
};

class EventBus {
public:
    // The one bus of the process.
    static EventBus& Global();

    // The id of a listener method bound to an object: class, method and object.
    template <class C, class M> static std::string ListenerId(const C* object, M C::*method) {
        return typeNameOf<C>() + "." + methodKey(method) + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(object));
    }

    template <class T, class C> bool AddListener(C* object, void (C::*method)(const T&)) {
        Ref<Object> alive;
        if constexpr (std::is_base_of_v<Object, C>) alive = Ref<Object>(static_cast<Object*>(object));
        const bool bound = static_cast<bool>(alive);
        return AddListener<T>(ListenerId(object, method), [object, method, alive, bound](const T& m) {
            if (bound && !alive) return;   // destroyed, or being destroyed this frame
            (object->*method)(m);
        });
    }
    template <class T, class C> bool RemoveListener(C* object, void (C::*method)(const T&)) {
        return RemoveListener<T>(ListenerId(object, method));
    }

    // Listeners that are no method of an object name their own id.
    template <class T> bool AddListener(const std::string& id, typename EventContainer<T>::Callback callback) {
        return container<T>(true)->add(id, std::move(callback));
    }
    template <class T> bool RemoveListener(const std::string& id) {
        EventContainer<T>* c = container<T>(false);
        return c && c->remove(id);
    }

    // Runs every listener of the message's type, in the order they were added; a type no one
    // listens to is dropped silently.
    template <class T> void DispatchEvent(const T& message) {
        if (EventContainer<T>* c = container<T>(false); c && c->count() > 0) c->dispatch(message);
    }

    template <class T> int ListenerCount() {
        EventContainer<T>* c = container<T>(false);
        return c ? c->count() : 0;
    }

    // Forgets every container (tests; a scene change keeps them).
    void Clear() { eventContainer.clear(); }

private:
    template <class M> static std::string methodKey(M method) {
        // A member pointer has no name at run time; its bytes tell methods of a class apart.
        unsigned char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        static constexpr char kHex[] = "0123456789abcdef";
        std::string key;
        for (unsigned char b : bytes) {
            key += kHex[b >> 4];
            key += kHex[b & 15];
        }
        return key;
    }

    template <class T> EventContainer<T>* container(bool create) {
        auto it = eventContainer.find(std::type_index(typeid(T)));
        if (it != eventContainer.end()) return static_cast<EventContainer<T>*>(it->second.get());
        if (!create) return nullptr;
        auto made = std::make_unique<EventContainer<T>>();
        EventContainer<T>* raw = made.get();
        eventContainer.emplace(std::type_index(typeid(T)), std::move(made));
        return raw;
    }

    std::unordered_map<std::type_index, std::unique_ptr<IEventContainer>> eventContainer;
};

}  // namespace sextet::vindrel
