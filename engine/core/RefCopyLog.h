#pragma once

#include <unordered_map>
#include <vector>

class EngineObject;

// While a template copy copies components on this thread, every Ref copied into the copy whose target
// lies inside the template notes itself here, so that the copy can point it at the target's counterpart.
class RefCopyLog {
public:
    // Points the Ref at ref to counterpart (null empties it).
    using Repoint = void (*)(void* ref, EngineObject* counterpart);

    // Each object of the template with its counterpart in the copy (null for one that was not copied).
    explicit RefCopyLog(const std::unordered_map<const EngineObject*, EngineObject*>& counterparts);
    ~RefCopyLog();
    RefCopyLog(const RefCopyLog&) = delete;
    RefCopyLog& operator=(const RefCopyLog&) = delete;

    // The log of the copy running on this thread, or null.
    static RefCopyLog* Active() { return t_active; }

    void Note(void* ref, const EngineObject* target, Repoint repoint);
    // Re-points every noted Ref; call once every component of the copy exists.
    void RepointAll() const;

private:
    struct Entry {
        void* ref;
        EngineObject* counterpart;
        Repoint repoint;
    };

    static inline thread_local RefCopyLog* t_active = nullptr;

    const std::unordered_map<const EngineObject*, EngineObject*>& _counterparts;
    std::vector<Entry> _entries;
    RefCopyLog* _previous;
};
