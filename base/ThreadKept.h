#pragma once

// An object the calling thread keeps for itself (a cache, spare blocks) that may be asked for at
// any time: also after the thread has let go of its own objects, as the main thread does once
// main returns, before the static objects go and while their destructors run (a connection that
// a static object closes, and the record sets it reads then). From then on there is none: get()
// answers null and the caller does without, instead of using an object already destroyed.
template <typename T>
class ThreadKept {
public:
    static T* get() {
        if (t_gone)
            return nullptr;
        thread_local Holder holder;
        return &holder.value;
    }

private:
    struct Holder {
        T value{};
        ~Holder() { t_gone = true; }
    };
    // Nothing to destroy: it answers to the thread's very end.
    static inline thread_local bool t_gone = false;
};
