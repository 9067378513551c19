// A value for each thread, made at the thread's first use and destroyed when
// the thread ends. A thread_local with a destructor registers it at first
// use under the dynamic loader's lock, which a library being loaded on
// another thread (the collators, fontconfig) holds for milliseconds; this
// takes no lock of the loader, so a thread that starts to scan never waits
// for a library on another.
#pragma once

#include <pthread.h>

template <typename T>
class PerThread {
public:
    T& Get() {
        void* value = pthread_getspecific(Key());
        if (!value) {
            value = new T();
            pthread_setspecific(Key(), value);
        }
        return *static_cast<T*>(value);
    }

private:
    static void Destroy(void* value) { delete static_cast<T*>(value); }
    static pthread_key_t Key() {
        static const pthread_key_t key = [] {
            pthread_key_t made;
            pthread_key_create(&made, Destroy);
            return made;
        }();
        return key;
    }
};
