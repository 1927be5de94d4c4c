#pragma once

#include <functional>

namespace Kavu {

// Makes a worker thread able to call the Android backend: timer handlers call AttachCurrentThread()
// before they touch the backend. Does nothing until the Java bridge installs the attach step.
class JavaThreadAttacher {
public:
    static void SetAttach(std::function<void()> attach);
    static void AttachCurrentThread();
};

}  // namespace Kavu
