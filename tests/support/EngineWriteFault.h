#pragma once

// While one lives, every write the database engine makes into a file fails with the error given,
// nothing written, as a used-up disk quota fails it (EDQUOT) where no quota can be set up for a
// test: the engine's own calls are swapped for failing ones through its file system's
// xSetSystemCall, so that nothing but the engine meets the fault, and given back at its end.
#include <sqlite3.h>
#include <sys/types.h>
#include <cerrno>

class EngineWriteFault {
public:
    explicit EngineWriteFault(int error) {
        s_error = error;
        m_vfs = sqlite3_vfs_find("unix");
        for (Call& call : m_calls) {
            call.saved = m_vfs ? m_vfs->xGetSystemCall(m_vfs, call.name) : nullptr;
            call.swapped =
                call.saved && m_vfs->xSetSystemCall(m_vfs, call.name, call.failing) == SQLITE_OK;
        }
    }
    ~EngineWriteFault() {
        for (Call& call : m_calls) {
            if (call.swapped)
                m_vfs->xSetSystemCall(m_vfs, call.name, call.saved);
        }
    }
    EngineWriteFault(const EngineWriteFault&) = delete;
    EngineWriteFault& operator=(const EngineWriteFault&) = delete;

    // Whether the engine's writes were swapped (it has such calls).
    bool active() const {
        for (const Call& call : m_calls) {
            if (call.swapped)
                return true;
        }
        return false;
    }

private:
    static ssize_t failedWrite(int, const void*, size_t) { return fail(); }
    static ssize_t failedPwrite(int, const void*, size_t, off_t) { return fail(); }
    static ssize_t failedPwrite64(int, const void*, size_t, off64_t) { return fail(); }
    static ssize_t fail() {
        errno = s_error;
        return -1;
    }

    struct Call {
        const char* name;
        sqlite3_syscall_ptr failing;
        sqlite3_syscall_ptr saved = nullptr;
        bool swapped = false;
    };
    static inline int s_error = 0;
    sqlite3_vfs* m_vfs = nullptr;
    Call m_calls[3] = {
        {"write", reinterpret_cast<sqlite3_syscall_ptr>(&failedWrite)},
        {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&failedPwrite)},
        {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&failedPwrite64)},
    };
};
