#pragma once

#include <memory>

// Base of everything a Ref can point to: a token that expires when the object is gone.
class EngineObject {
public:
    EngineObject() = default;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

    std::weak_ptr<const void> LifeToken() const { return _life; }

protected:
    // A copy is a new object with a life of its own.
    EngineObject(const EngineObject&) : EngineObject() {}

private:
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};
