/*
 * Collects the Refs noted while a template is copied and re-points them on request. Logs nest
 * within a thread: each saves the active one and restores it at its end.
 */
#include "engine/core/RefCopyLog.h"

RefCopyLog::RefCopyLog(const std::unordered_map<const EngineObject*, EngineObject*>& counterparts)
    : _counterparts(counterparts), _previous(t_active) {
    t_active = this;
}

RefCopyLog::~RefCopyLog() {
    t_active = _previous;
}

void RefCopyLog::Note(void* ref, const EngineObject* target, Repoint repoint) {
    const auto found = _counterparts.find(target);
    if (found != _counterparts.end()) _entries.push_back({ref, found->second, repoint});
}

void RefCopyLog::RepointAll() const {
    for (const Entry& entry : _entries) entry.repoint(entry.ref, entry.counterpart);
}
