#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// A mutex that counts its releases, so that a reader can tell without locking whether what it guards may
// have changed since it last looked. Every holder counts as a writer, except a ReadLock.
class VersionedMutex {
public:
    // A holder that only reads: its release leaves the version as it was.
    class ReadLock {
    public:
        explicit ReadLock(VersionedMutex& mutex) : _mutex(mutex) { _mutex._mutex.lock(); }
        ~ReadLock() { _mutex._mutex.unlock(); }
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        VersionedMutex& _mutex;
    };

    void lock() { _mutex.lock(); }
    void unlock() {
        // Only the holder writes it, so no read-modify-write is needed.
        _version.store(_version.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        _mutex.unlock();
    }

    // Equal results from two calls mean no writer released the lock in between.
    std::uint64_t Version() const { return _version.load(std::memory_order_acquire); }

private:
    std::mutex _mutex;
    std::atomic<std::uint64_t> _version{0};
};
