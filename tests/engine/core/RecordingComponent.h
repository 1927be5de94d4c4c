/*
 * Turns the engine's calls on a component into text, so a test can compare the order of hooks with
 * a plain list. Components given the same vector leave one common sequence, and two optional
 * callbacks let a test act from inside Update and OnDestroy.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Writes every hook it receives into a shared journal, with its tag.
class RecordingComponent : public Component {
public:
    // The journal is kept by reference, so it must outlive the component, including its OnDestroy.
    RecordingComponent(std::vector<std::string>& journal, std::string tag)
        : _journal(journal), _tag(std::move(tag)) {}

    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Runs after the entry is written, so whatever the callback causes to be journaled follows
        // "Update".
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    // Accepts one message name and returns false for others. Tag "r" with argument "x" gives
    // "r.Record:x"; a missing argument gets its own marker, which keeps it apart from an empty
    // one.
    bool OnMessage(std::string_view method, std::optional<std::string_view> argument) override {
        if (method != "Record") return false;
        Note(std::string("Record:") + (argument ? std::string(*argument) : "<null>"));
        return true;
    }

private:
    void Note(const std::string& hook) { _journal.push_back(_tag + "." + hook); }

    std::vector<std::string>& _journal;
    std::string _tag;
};
